#!/usr/bin/env bash
# Renders every scripted walk through the game (tools/scripts/*.vls) to PNG
# screenshots and JSON dumps, for a person to look over. A script's flags for
# the program come from its "# flags: ..." line (default: --offline --seed 7
# --screen 640x1136); each runs with fresh settings.
#   bash tools/shots.sh [OUT_DIR]     (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/shots}
bin=$root/build/app/velorin
[ -x "$bin" ] || { cmake -S "$root" -B "$root/build" >/dev/null && cmake --build "$root/build" -j "$(nproc)" --target velorin; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
shopt -s nullglob
scripts=("$root"/tools/scripts/*.vls)
[ ${#scripts[@]} -gt 0 ] || { echo "no walk scripts in tools/scripts/" >&2; exit 1; }
for script in "${scripts[@]}"; do
  line=$(grep -m1 '^# flags:' "$script" || true)
  read -r -a flags <<< "${line:-# flags: --offline --seed 7 --screen 640x1136}"
  flags=("${flags[@]:2}")
  data=$(mktemp -d)
  status=0
  (cd "$out" && "$bin" --headless --data-dir "$data" "${flags[@]}" --script "$script" >/dev/null) || status=$?
  rm -rf "$data"
  [ $status -eq 0 ] || { echo "$(basename "$script"): failed with exit code $status" >&2; exit $status; }
  echo "$(basename "$script"): done"
done
ls "$out"/*.png | wc -l | xargs echo "screenshots in $out:"
