#!/usr/bin/env bash
# The program's answers to its command line: every bad flag value is one
# clear line and exit code 2 before anything runs; --help and --version; no
# display without --headless is exit code 1 with a line naming --headless.
#   command_line_test.sh VELORIN
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# code, text the error must hold, flags. Each case would otherwise run a
# valid empty script and exit 0.
cases=(
  "2|--banner-px|--banner-px -3"
  "2|--banner-px|--banner-px 1137"
  "2|--banner-px|--banner-px 12px"
  "2|--banner-px|--banner-px"
  "2|--screen|--screen 0x0"
  "2|--screen|--screen 720"
  "2|--screen|--screen 720x-1"
  "2|--zoom|--zoom abc"
  "2|--zoom|--zoom 0"
  "2|--zoom|--zoom -1"
  "2|--zoom|--zoom 9"
  "2|--zoom|--zoom"
  "2|--level-order|--level-order"
  "2|--level-order|--level-order --offline"
  "2|--level-order|--level-order  "
  "2|--seed|--seed seven"
  "2|--box-ads|--box-ads"
  "2|--privacy-url|--privacy-url"
  "2|--config|--config"
  "2|--assets|--assets $tmp/none"
  "2|--data-dir|--data-dir"
  "2|--trace|--trace"
  "2|unknown flag: --fast|--fast"
  "2|--record|--record"
  "2|--replay|--replay"
  "2|cannot write recording|--record $tmp/none/x.rec"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want text flags <<< "$c"
  read -r -a args <<< "$flags"
  [ "$flags" = "--level-order  " ] && args=(--level-order "  ")
  "$bin" --headless --data-dir "$tmp/data" --script /dev/null "${args[@]}" > "$tmp/out" 2> "$tmp/err"
  got=$?
  [ "$got" -eq "$want" ] || fail "$flags: exit code $got, wanted $want"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "$flags: wanted one line, got: $(cat "$tmp/err")"
  grep -q -e "$text" "$tmp/err" || fail "$flags: the error does not name $text: $(cat "$tmp/err")"
  [ -s "$tmp/out" ] && fail "$flags: printed on standard output"
done

# --replay: a recording that cannot be read or is malformed, or a flag that
# the recording sets, is one line and exit code 2, before anything runs.
head="velorin-recording 1
seed 7
screen 640x1136"
rec() { printf '%s\n' "$2" > "$tmp/$1.rec"; }
rec good "$head
arg --offline
3 down 0 10 10
end 5"
rec version "velorin-recording 9
seed 7
screen 640x1136
end 0"
rec cut "$head
3 down 0 10 10"
rec backwards "$head
3 down 0 10 10
2 up 0 10 10
end 5"
rec huge "$head
99999999999 key 6
end 99999999999"
rec far "$head
0 down 0 1e300 10
end 5"
rec line "$head
0 swipe
end 5"
rec headless "$head
arg --headless
end 5"
rec config "$head
arg --config
arg /etc/passwd
end 5"
rec banner "$head
arg --banner-px
arg 5000
end 5"
printf 'velorin-recording 1\nseed 7\nscreen 640x1136\n0 down 0 1' > "$tmp/torn.rec"
replay_cases=(
  "none.rec|cannot read recording"
  "|it is a folder"
  "version.rec|version 9"
  "cut.rec|cut off"
  "torn.rec|cut off"
  "backwards.rec|backwards"
  "huge.rec|out of range"
  "far.rec|out of range"
  "line.rec|unknown event: swipe"
  "headless.rec|only the host's flags"
  "config.rec|--config may not be recorded"
  "banner.rec|--banner-px"
  "good.rec --seed 3|drop --seed"
  "good.rec --screen 720x1280|drop --screen"
  "good.rec --offline|drop --offline"
  "good.rec --data-dir $tmp/data|drop --data-dir"
  "good.rec --demo|--demo"
)
for c in "${replay_cases[@]}"; do
  IFS='|' read -r file text <<< "$c"
  read -r -a args <<< "$file"
  args[0]=$tmp/${args[0]:-}
  "$bin" --headless --script /dev/null --replay "${args[@]}" > "$tmp/out" 2> "$tmp/err"
  got=$?
  [ "$got" -eq 2 ] || fail "--replay $file: exit code $got, wanted 2"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "--replay $file: wanted one line, got: $(cat "$tmp/err")"
  grep -q -e "$text" "$tmp/err" || fail "--replay $file: the error does not name $text: $(cat "$tmp/err")"
  [ -s "$tmp/out" ] && fail "--replay $file: printed on standard output"
done
# A good one replays with nothing else asked, its settings in a folder of its
# own that goes with it.
mkdir -p "$tmp/t"
TMPDIR=$tmp/t VELORIN_DATA_DIR=$tmp/user "$bin" --headless --replay "$tmp/good.rec" > "$tmp/out" 2> "$tmp/err" ||
  fail "--replay good.rec: exit code $?: $(cat "$tmp/err")"
[ -z "$(ls -A "$tmp/t")" ] || fail "--replay left $(ls "$tmp/t") behind"
[ -e "$tmp/user" ] && fail "--replay wrote the user's settings"

# A recorded run that dies still leaves a whole recording, ending on the
# frame it died on: here killed while its script waits for the next line,
# after 2 s and a tap (120 + 3 frames).
mkfifo "$tmp/in"
"$bin" --headless --data-dir "$tmp/data" --record "$tmp/killed.rec" --script - < "$tmp/in" > /dev/null 2>&1 &
pid=$!
exec 3> "$tmp/in"
printf 'advance 2\ntap 320 200\n' >&3
for _ in $(seq 200); do grep -q '^122 up ' "$tmp/killed.rec" 2> /dev/null && break; sleep 0.05; done
kill -ABRT "$pid"
{ wait "$pid"; } 2> /dev/null
got=$?
exec 3>&-
[ "$got" -ne 0 ] || fail "killed recording: exit code 0"
[ "$(tail -1 "$tmp/killed.rec")" = "end 123" ] || fail "killed recording: wanted end 123, got: $(tail -2 "$tmp/killed.rec")"
"$bin" --headless --replay "$tmp/killed.rec" > /dev/null 2> "$tmp/err" || fail "killed recording: no replay: $(cat "$tmp/err")"

# The script must come with --headless.
"$bin" --headless --data-dir "$tmp/data" 2> "$tmp/err"; got=$?
[ "$got" -eq 2 ] && grep -q -- "--script" "$tmp/err" || fail "--headless alone: exit code $got: $(cat "$tmp/err")"

# --help: every flag with what it does and its default.
"$bin" --help > "$tmp/help" || fail "--help: exit code $?"
for f in --headless --script --screen --zoom --trace --record --replay --seed --data-dir --assets --demo --help --version \
         --level-order --box-ads --offline --banner-px --no-icon-ad --privacy-url --config; do
  grep -q -e "^  $f" "$tmp/help" || fail "--help does not list $f"
done
for f in --screen --zoom --seed --data-dir --level-order --box-ads --banner-px --privacy-url; do
  grep -A1 -e "^  $f" "$tmp/help" | grep -q default || fail "--help gives no default for $f"
done
# --version
v=$("$bin" --version); got=$?
[ "$got" -eq 0 ] && [[ "$v" =~ ^velorin\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: exit code $got, \"$v\""

# No display and no driver asked for: not a game running unseen, but an
# error, at once (the timeout stands for "never exits").
timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  "$bin" --data-dir "$tmp/data" > "$tmp/out" 2> "$tmp/err"
got=$?
[ "$got" -eq 1 ] || fail "no display: exit code $got, wanted 1"
[ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q -- "^velorin: .*--headless" "$tmp/err" ||
  fail "no display: wanted one line naming --headless, got: $(cat "$tmp/err")"

[ $fails -eq 0 ] && echo "command line: all cases pass" || { echo "$fails failed"; exit 1; }
