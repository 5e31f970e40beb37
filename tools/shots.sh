#!/usr/bin/env bash
# Renders the scripted walks through the game (tools/scripts/*.vls) to PNG
# screenshots and JSON dumps, for a person to look over.
#   bash tools/shots.sh [OUT_DIR]     (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/shots}
bin=$root/build/app/velorin
[ -x "$bin" ] || { cmake -S "$root" -B "$root/build" >/dev/null && cmake --build "$root/build" -j "$(nproc)" --target velorin; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
run() {  # script, then the program's flags
  local script=$1; shift
  local data; data=$(mktemp -d)
  (cd "$out" && "$bin" --headless --data-dir "$data" "$@" --script "$root/tools/scripts/$script" >/dev/null)
  rm -rf "$data"
  echo "$script: done"
}
run navigation.vls --seed 7 --level-order 3,1,2,4,5,6,7,8,9,10
run cargo.vls --offline --seed 7 --screen 640x1136
run immigration.vls --offline --seed 7 --screen 640x1136
run outdoor_cleaning.vls --offline --seed 7 --screen 640x1136
ls "$out"/*.png | wc -l | xargs echo "screenshots in $out:"
