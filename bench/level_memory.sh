#!/usr/bin/env bash
# level_memory over every walk, several walks at once: each walk is its own
# process (with --window each under an Xvfb of its own, Mesa's rasteriser
# held to one thread so that J walks take about J cores). Prints the table of
# resident MiB after replays 1, 2, 20 and 100 and how many replays completed.
#   bash bench/level_memory.sh [--window [--zoom Z]] [--replays N] [--jobs J] [--build DIR] [--out DIR] [WALK...]
# (WALK: a script's name without .vls, in the order to start them; default all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
window=""
zoom=0.5
replays=100
jobs=4
out=""
walks=()
while [ $# -gt 0 ]; do
  case $1 in
    --window) window=--window ;;
    --zoom) zoom=$2; shift ;;
    --replays) replays=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --build) build=$2; shift ;;
    --out) out=$2; shift ;;
    -*) echo "unknown argument: $1" >&2; exit 2 ;;
    *) walks+=("$root/tools/scripts/$1.vls") ;;
  esac
  shift
done
bin=$build/bench/level_memory
[ -x "$bin" ] || { echo "no $bin: build first" >&2; exit 1; }
[ -n "$out" ] || out=$(mktemp -d)
mkdir -p "$out"

run_one() {
  local script=$1 display=$2 name
  name=$(basename "$script" .vls)
  if [ -n "$window" ]; then
    LP_NUM_THREADS=1 xvfb-run -n "$display" -s "-screen 0 800x1200x24" \
      "$bin" --window --zoom "$zoom" --replays "$replays" --walk "$script" 2>"$out/$name.err" | grep --line-buffered "^result" > "$out/$name.txt" || true
  else
    "$bin" --replays "$replays" --walk "$script" 2>"$out/$name.err" | grep --line-buffered "^result" > "$out/$name.txt" || true
  fi
}
# Displays of their own, far from any a person or another run would take.
display=$((200 + $$ % 500))
[ ${#walks[@]} -gt 0 ] || walks=("$root"/tools/scripts/*.vls)
for script in "${walks[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$script" "$display" &
  display=$((display + 1))
done
wait

printf '| level | walk | after 1 | after 2 | after 20 | after 100 | completed |\n|---|---|---|---|---|---|---|\n'
for f in "$out"/*.txt; do
  awk -v walk="$(basename "$f" .txt)" -v last="$replays" '
    $3 == "level" && $4 == "0" { next }
    { level = $4; rss[$6] = sprintf("%.1f", $8 / 1024); if ($6 > n) n = $6
      for (i = 1; i < NF; ++i) if ($i == "completed") done = $(i + 1) }
    END {
      if (!level) exit
      printf "| %s | %s | %s | %s | %s | %s | %s of %s |\n", level, walk, rss[1], (2 in rss ? rss[2] : "-"),
        (20 in rss ? rss[20] : "-"), (100 in rss ? rss[100] : "-"), (done ? done : (1 in rss ? 1 : 0)), n
    }' "$f"
done | sort -t'|' -k2,2n
