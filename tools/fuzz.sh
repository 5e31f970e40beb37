#!/usr/bin/env bash
# Builds the parsers' fuzz targets (clang, libFuzzer, ASan, UBSan) in
# build-fuzz/ and runs each for SECONDS (default 30), VELORIN_JOBS at a time
# (default: every core). Each starts from its seeds in fuzz/corpus/<target>/;
# what it finds on the way goes to build-fuzz/corpus/<target>/, kept for the
# next run, never into the tree. Exits non-zero when a target crashed; the
# input that did it is in build-fuzz/crashes/, to be added to the parser's
# unit test once fixed. --coverage instead replays the seeds and what the
# runs found through targets built for coverage (build-fuzz-cov/), and
# prints the line and branch coverage of each parser.
#   tools/fuzz.sh [SECONDS] [TARGET...]
#   tools/fuzz.sh --coverage [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
coverage=0 seconds=30
if [ "${1:-}" = "--coverage" ]; then coverage=1; shift
elif [ $# -gt 0 ]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_order plist settings config script)
bash "$root/tools/install-deps.sh" test
dir="$root/build-fuzz"
jobs=${VELORIN_JOBS:-$(nproc)}
# The source each target is for.
declare -A source=([level_order]=screens/Level_Order.cpp [plist]=platform/services/plist.cpp
                   [settings]=platform/services/settings.cpp [config]=host/desktop/DesktopConfig.cpp
                   [script]=platform/backend/headless/script_line.cpp)
if [ $coverage -eq 1 ]; then
    cov="$root/build-fuzz-cov"
    CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$cov" -DVELORIN_FUZZ_COVERAGE=ON >/dev/null
    cmake --build "$cov" -j "$jobs" >/dev/null
    for t in "${targets[@]}"; do
        mkdir -p "$dir/corpus/$t"
        rm -f "$cov/$t.profraw"
        LLVM_PROFILE_FILE="$cov/$t.profraw" "$cov/${t}_fuzz" -runs=0 "$dir/corpus/$t" "$root/fuzz/corpus/$t" \
            >"$cov/$t.log" 2>&1
        llvm-profdata merge -sparse "$cov/$t.profraw" -o "$cov/$t.profdata"
        # Per function: name, regions, missed, cover, lines, missed, cover,
        # branches, missed, cover. The file holds more than the reader (the
        # store, the flags), so count the functions the target reaches.
        llvm-cov report -show-functions "$cov/${t}_fuzz" -instr-profile="$cov/$t.profdata" "$root/${source[$t]}" |
            awk -v t="$t" -v f="${source[$t]}" '$2 ~ /^[0-9]+$/ && $1 != "TOTAL" && NF == 10 {
                    all++; if ($3 < $2) { n++; l += $5; lm += $6; b += $8; bm += $9 } }
                END { printf "%-12s %-45s %d of %d functions reached: lines %.1f%%, branches %.1f%%\n",
                             t, f, n, all, l ? 100 * (l - lm) / l : 0, b ? 100 * (b - bm) / b : 100 }'
    done
    exit 0
fi

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs" >/dev/null
mkdir -p "$dir/crashes" "$dir/logs"

run_one() {
    local t=$1
    mkdir -p "$dir/corpus/$t"
    # Leaks count as crashes; a single input running over 10 s is one too.
    local dict=()
    [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
    "$dir/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=8192 -print_final_stats=1 \
        "${dict[@]}" -artifact_prefix="$dir/crashes/$t-" \
        "$dir/corpus/$t" "$root/fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1
}

failed=0
passed=0
pids=()
names=()
for t in "${targets[@]}"; do
    [ -x "$dir/${t}_fuzz" ] || { echo "no fuzz target $t" >&2; exit 2; }
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    run_one "$t" &
    pids+=($!)
    names+=("$t")
done
for i in "${!pids[@]}"; do
    t=${names[$i]}
    if wait "${pids[$i]}"; then status=ok; passed=$((passed + 1)); else status=CRASHED; failed=$((failed + 1)); fi
    log=$dir/logs/$t.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    printf '%-12s %-8s %s s, %s execs, cov %s, ft %s\n' "$t" "$status" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}"
    if [ "$status" != ok ]; then
        grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -5 >&2 || true
        echo "  full log: $log" >&2
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
