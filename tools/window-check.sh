#!/usr/bin/env bash
# The real window on a 1920x1080 Xvfb display, checked by hand: screenshots
# of the default window, of the window resized to 1000x800, and of the level
# map reached by a click into the resized window; then the CPU the program
# uses shown and minimised (under twm, which minimises as a desktop does).
# Needs xvfb, xdotool, twm and imagemagick (apt-get install them).
#   bash tools/window-check.sh [OUT_DIR]     (default: build/window-check)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/window-check}
bin=$root/build/app/velorin
if [ -z "${VELORIN_IN_XVFB:-}" ]; then
  for t in xvfb-run xdotool twm import; do
    command -v $t > /dev/null || { echo "window-check needs $t (xvfb, xdotool, twm, imagemagick)" >&2; exit 1; }
  done
  [ -x "$bin" ] || { echo "build the program first (bash tools/run.sh or cmake --build build)" >&2; exit 1; }
  mkdir -p "$out"
  VELORIN_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$(cd "$out" && pwd)"
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=dummy
start() {
  rm -rf "$data"/*
  "$bin" --data-dir "$data" --offline --seed 7 > "$out/velorin.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    wid=$(xdotool search --name '^Velorin$' 2> /dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
}
stop() { kill "$pid"; wait "$pid" || true; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu() {  # share of one core over $1 seconds
  local t0 t1; t0=$(ticks); sleep "$1"; t1=$(ticks)
  awk -v d=$((t1 - t0)) -v s="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f %%", 100 * d / hz / s }'
}

# 1. No window manager: the window as placed by the program.
start
sleep 11  # the loading screen, then the title screen's buttons
xdotool getwindowgeometry "$wid" | sed 's/^/default window: /'
import -window root "$out/default_1920x1080.png"
xdotool windowsize "$wid" 1000 800
xdotool windowmove "$wid" 460 140
sleep 1.5
import -window "$wid" "$out/resized_1000x800.png"
# Play sits at design point (320, 200): in a 1000x800 window the 450x800
# view starts at x 275, so it is at (275 + 320 * 450/640, 800 - 200 * 800/1136).
xdotool mousemove --window "$wid" 500 659 click 1
sleep 5
import -window "$wid" "$out/resized_level_map.png"
grep -q "screen LevelScreen" "$out/velorin.log" && echo "the click in the resized window opened the level map"
stop

# 2. Under a window manager: CPU shown, minimised and shown again.
printf 'RandomPlacement\nUsePPosition "on"\nTitleFont "fixed"\nResizeFont "fixed"\nMenuFont "fixed"\nIconFont "fixed"\nIconManagerFont "fixed"\n' > "$data.twmrc"
twm -f "$data.twmrc" > /dev/null 2>&1 &
wm=$!
sleep 1
start
sleep 11
echo "shown:     $(cpu 10) of a core"
xdotool windowminimize "$wid"
sleep 1
echo "minimised: $(cpu 10) of a core"
xdotool windowmap "$wid"
sleep 1
echo "restored:  $(cpu 5) of a core"
stop
kill $wm
rm -f "$data.twmrc"
echo "screenshots in $out"
