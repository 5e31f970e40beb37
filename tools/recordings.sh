#!/usr/bin/env bash
# The recorded playthroughs in tests/recordings/: one a walk script of
# tools/scripts/ (<script>.rec), made by running the script with --record
# (its shots, dumps and quit left out; its flags from its "# flags:" line,
# as tools/shots.sh reads them).
#   bash tools/recordings.sh write [VELORIN]   records them afresh
#   bash tools/recordings.sh check [VELORIN]   what CI runs: for each script,
#     the kept recording is what the script records today, its replay ends
#     on the same scene graph as the script (dumps compared byte for byte,
#     the time aside), and the replay recorded again is the same file
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
bin=${2:-$root/build/app/velorin}
kept=$root/tests/recordings
[ "$mode" = write ] || [ "$mode" = check ] || { echo "usage: recordings.sh write|check [VELORIN]" >&2; exit 2; }
[ -x "$bin" ] || { echo "no program at $bin (build it first)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
no_time() { sed -E 's/"time":[^,]*,//' "$1"; }

shopt -s nullglob
scripts=("$root"/tools/scripts/*.vls)
[ ${#scripts[@]} -gt 0 ] || { echo "no walk scripts in tools/scripts/" >&2; exit 1; }
mkdir -p "$kept"
for script in "${scripts[@]}"; do
  name=$(basename "$script" .vls)
  line=$(grep -m1 '^# flags:' "$script" || true)
  read -r -a flags <<< "${line:-# flags: --offline --seed 7 --screen 640x1136}"
  flags=("${flags[@]:2}")
  # The walk without its pictures and its early end, then the dump.
  { grep -Ev '^[[:space:]]*(shot|dump|quit)([[:space:]]|$)' "$script"; echo "dump $tmp/$name.script.json"; } > "$tmp/$name.vls"
  mkdir -p "$tmp/$name.data"
  "$bin" --headless --data-dir "$tmp/$name.data" "${flags[@]}" --record "$tmp/$name.rec" --script "$tmp/$name.vls" \
    > /dev/null 2> "$tmp/$name.err" || { fail "$name: the script failed: $(tail -3 "$tmp/$name.err")"; continue; }
  if [ "$mode" = write ]; then
    cp "$tmp/$name.rec" "$kept/$name.rec"
    echo "$name: $(grep -c '^[0-9]' "$kept/$name.rec") events, $(tail -1 "$kept/$name.rec")"
    continue
  fi
  [ -f "$kept/$name.rec" ] || { fail "$name: no tests/recordings/$name.rec (bash tools/recordings.sh write)"; continue; }
  cmp -s "$tmp/$name.rec" "$kept/$name.rec" ||
    fail "$name: the script records differently from tests/recordings/$name.rec; if the script changed, record afresh (bash tools/recordings.sh write): $(diff "$kept/$name.rec" "$tmp/$name.rec" | head -4 | tr '\n' ' ')"
  echo "dump $tmp/$name.replay.json" > "$tmp/dump.vls"
  "$bin" --headless --replay "$kept/$name.rec" --record "$tmp/$name.again.rec" --script "$tmp/dump.vls" \
    > /dev/null 2> "$tmp/$name.err" || { fail "$name: the replay failed: $(tail -3 "$tmp/$name.err")"; continue; }
  cmp -s "$tmp/$name.again.rec" "$kept/$name.rec" || fail "$name: recording the replay does not give the same file"
  if cmp -s <(no_time "$tmp/$name.script.json") <(no_time "$tmp/$name.replay.json"); then
    echo "$name: the replay ends as the script does ($(tail -1 "$kept/$name.rec"))"
  else
    fail "$name: the replay's dump differs from the script's: $(cmp <(no_time "$tmp/$name.script.json") <(no_time "$tmp/$name.replay.json"))"
  fi
done
if [ "$mode" = check ]; then
  for rec in "$kept"/*.rec; do
    [ -f "$root/tools/scripts/$(basename "$rec" .rec).vls" ] || fail "$(basename "$rec"): no walk script of that name"
  done
fi
[ $fails -eq 0 ] || { echo "$fails failed"; exit 1; }
