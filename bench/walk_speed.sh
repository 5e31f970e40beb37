#!/usr/bin/env bash
# How fast the walks run headless with a screenshot every simulated second:
# each tools/scripts/*.vls is played with its waits cut into one-second
# pieces and a shot after each piece. Prints the screen size (a shot's cost
# follows its pixels), simulated seconds, wall seconds and their ratio per walk.
#   bash bench/walk_speed.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-3}
bin=$build/app/velorin
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| walk | screen | simulated s | shots | wall s (median of %s, lowest-highest) | times real time |\n|---|---|---|---|---|---|\n' "$rounds"
for script in "$root"/tools/scripts/*.vls; do
  name=$(basename "$script" .vls)
  line=$(grep -m1 '^# flags:' "$script" || true)
  read -r -a flags <<< "${line:-# flags: --offline --seed 7 --screen 640x1136}"
  flags=("${flags[@]:2}")
  screen=$(sed -nE 's/.*--screen ([0-9]+x[0-9]+).*/\1/p' <<< "${flags[*]}")
  # Waits in whole frames, 60 at a time, a shot after each full second; the
  # walk's own shots and dumps stay out, and its end prints the dump.
  awk -v dir="$work" '
    function wait_frames(n) {
      while (n >= 60) { print "frames 60"; print "shot " dir "/s" (++k) ".png"; n -= 60 }
      if (n > 0) print "frames " n
    }
    { sub(/#.*/, "") }
    $1 == "advance" { wait_frames(int($2 * 60 + 0.5)); next }
    $1 == "frames" { wait_frames($2); next }
    $1 == "shot" || $1 == "dump" { next }
    $1 == "quit" { next }
    NF { print }
    END { print "dump -"; print "quit" }' "$script" > "$work/$name.vls"
  shots=$(grep -c '^shot' "$work/$name.vls" || true)
  walls=()
  sim=0
  for ((r = 0; r < rounds; r++)); do
    data=$(mktemp -d -p "$work")
    start=$(date +%s.%N)
    out=$("$bin" --headless --data-dir "$data" "${flags[@]}" --script "$work/$name.vls" 2>/dev/null | grep '"time"' | tail -1)
    end=$(date +%s.%N)
    sim=$(sed -E 's/.*"time": *([0-9.]+).*/\1/' <<< "$out")
    walls+=("$(echo "$end - $start" | bc -l)")
  done
  sorted=($(printf '%s\n' "${walls[@]}" | sort -n))
  med=${sorted[$((rounds / 2))]}
  printf '| %s | %s | %.1f | %s | %.2f (%.2f-%.2f) | %.1f |\n' "$name" "${screen:-720x1280}" "$sim" "$shots" "$med" "${sorted[0]}" \
    "${sorted[$((rounds - 1))]}" "$(echo "$sim / $med" | bc -l)"
done
