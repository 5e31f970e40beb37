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
# The script must come with --headless.
"$bin" --headless --data-dir "$tmp/data" 2> "$tmp/err"; got=$?
[ "$got" -eq 2 ] && grep -q -- "--script" "$tmp/err" || fail "--headless alone: exit code $got: $(cat "$tmp/err")"

# --help: every flag with what it does and its default.
"$bin" --help > "$tmp/help" || fail "--help: exit code $?"
for f in --headless --script --screen --zoom --trace --seed --data-dir --assets --demo --help --version \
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
