#!/usr/bin/env bash
# The soak: millions of random events over every scene under AddressSanitizer
# and UndefinedBehaviorSanitizer, several seeds at once, then a summary.
#
#   tools/soak.sh [--events TOTAL] [--seeds "1 2 3"] [--jobs N] [--scene GLOB] [--out DIR] [--record]
#
# --record plays every life of a scene from the boot, about seven times
# slower, and keeps a recording of each life that found a fault; without it,
# a run that found faults reruns each faulty pair so to capture one.
#
# TOTAL events are shared out over every (seed, scene) pair; each pair is a
# process of its own, at most N at once (default 6). Logs and summary.txt go
# to DIR (default build-asan/soak). Exits non-zero when anything was found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
total=10000000
seeds="1 2 3 4 5 6"
jobs=6
scene='*'
out="$root/build-asan/soak"
max_wait=6
max_steps=30
record=""
while [ $# -gt 0 ]; do
  case "$1" in
    --events) total=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --max-wait) max_wait=$2; shift 2 ;;
    --max-steps) max_steps=$2; shift 2 ;;
    --record) record=1; shift ;;
    *) sed -n '2,16p' "$0" >&2; exit 2 ;;
  esac
done

dir="$root/build-asan"
bash "$root/tools/install-deps.sh" test >/dev/null
cmake -S "$root" -B "$dir" -DVELORIN_TESTS=ON -DVELORIN_JNI=ON -DVELORIN_SANITIZE=ON -DVELORIN_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$dir" -j "$jobs" --target velorin_soak >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp

mkdir -p "$out"
rm -f "$out"/*.log "$out"/summary.txt
cp "$dir/tests/monkey/velorin_soak" "$out/velorin_soak"
if [ -n "$record" ]; then
  record="$out/recordings"
  rm -rf "$record"
  mkdir -p "$record"
fi
bin="$out/velorin_soak"
scenes=()
while read -r sc; do
  # shellcheck disable=SC2053  # the pattern is meant to match as a glob
  [[ $sc == $scene ]] && scenes+=("$sc")
done < <("$bin" --list)
read -r -a seed_list <<<"$seeds"
pairs=$(( ${#scenes[@]} * ${#seed_list[@]} ))
[ "$pairs" -gt 0 ] || { echo "soak: no scene matches $scene" >&2; exit 2; }
per=$(( (total + pairs - 1) / pairs ))
echo "soak: ${#seed_list[@]} seeds x ${#scenes[@]} scenes, $per events each, $jobs at once, logs in $out ($(date -u +%H:%M) UTC)"

start=$(date +%s)
for s in "${seed_list[@]}"; do
  for sc in "${scenes[@]}"; do printf '%s %s\n' "$s" "$sc"; done
done | xargs -P "$jobs" -L 1 sh -c \
  '"$0" --seed "$6" --scene "$7" --events "$1" --max-wait "$2" --max-steps "$3" ${5:+--record "$5"} >"$4/$7-$6.log" 2>&1 || true' \
  "$bin" "$per" "$max_wait" "$max_steps" "$out" "$record"
end=$(date +%s)

logs=("$out"/*.log)
deadly='ERROR: AddressSanitizer: (SEGV|BUS|FPE|ILL|ABRT|stack-overflow|DEADLYSIGNAL)'
count() { cat "${logs[@]}" | grep -c -E -- "$1" || true; }
events=$(cat "${logs[@]}" | sed -n 's/^soak .* events=\([0-9]*\) .*/\1/p' | awk '{s+=$1} END {print s+0}')
cpu_s=$(cat "${logs[@]}" | sed -n 's/^soak .* wall_s=\([0-9.]*\) .*/\1/p' | awk '{s+=$1} END {print s+0}')
sim_s=$(cat "${logs[@]}" | sed -n 's/^soak .* simulated_s=\([0-9]*\) .*/\1/p' | awk '{s+=$1} END {print s+0}')
runs=$(count '^soak ')
{
  echo "events:       $events over $runs runs (${#seed_list[@]} seeds: $seeds; ${#scenes[@]} scenes)"
  echo "hours:        $(awk -v s=$((end - start)) 'BEGIN {printf "%.2f", s / 3600}') wall, $(awk -v s="$cpu_s" 'BEGIN {printf "%.2f", s / 3600}') process, $(awk -v s="$sim_s" 'BEGIN {printf "%.1f", s / 3600}') simulated"
  # A fatal signal: the process died of it, or the sanitizer caught it.
  echo "crashes:      $(( $(count '^crash ') + $(count "$deadly") ))"
  echo "reports:      $(( $(count 'ERROR: AddressSanitizer|runtime error:') - $(count "$deadly") )) sanitizer, $(count 'ERROR: LeakSanitizer') leak"
  echo "input off:    $(count '^fault .*input (off for more than 10 s|still off)')"
  echo "PopupOpen:    $(count '^fault .*PopupOpen')"
  echo "not left:     $(count '^fault .*could not leave')"
  echo "other faults: $(count '^fault ' ) in all, $(count '^exit ') runs ended non-zero"
  echo "missing runs: $(( pairs - runs ))"
} | tee "$out/summary.txt"
grep -h -A1 -E '^(fault|crash|exit) ' "${logs[@]}" | head -40 || true

# Each (scene, seed) that went wrong is run again, each life a game of its
# own from the boot, for up to four times its events; the first life that
# goes wrong leaves a recording that `velorin --headless --replay FILE`
# plays to the fault. The rerun line above reproduces the run in any case.
found=$({ grep -h -E '^(fault|crash|exit) ' "${logs[@]}" || true; } |
  sed -n 's/^[a-z]* scene=\([^ ]*\) seed=\([0-9]*\).*/\2 \1/p' | sort -u)
if [ -n "$record" ]; then
  echo "recordings:   $(find "$out/recordings" -name '*.rec' | wc -l) in $out/recordings"
elif [ -n "$found" ] && [ "${SOAK_RECORD:-1}" = 1 ]; then
  mkdir -p "$out/recordings"
  echo "$found" | xargs -P "$jobs" -L 1 sh -c \
    '"$0" --record "$4/recordings" --until-fault --seed "$5" --scene "$6" --events "$1" --max-wait "$2" --max-steps "$3" >"$4/$6-$5.record.log" 2>&1 || true' \
    "$bin" "$(( per * 4 ))" "$max_wait" "$max_steps" "$out"
  echo "recordings:   $(find "$out/recordings" -name '*.rec' | wc -l) in $out/recordings"
  grep -h -A1 -E '^(fault|crash|exit) ' "$out"/*.record.log | head -20 || true
fi
[ "$(count '^(fault|crash|exit) ')" = 0 ] && [ "$runs" = "$pairs" ]
