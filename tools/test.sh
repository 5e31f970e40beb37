#!/usr/bin/env bash
# Builds everything and runs the tests. --sanitize builds a second tree under
# AddressSanitizer and UndefinedBehaviorSanitizer. VELORIN_JOBS=N limits the
# parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" test
dir="$root/build"
# Everything on, also in a folder that tools/run.sh made without the tests.
args=(-DVELORIN_TESTS=ON -DVELORIN_JNI=ON -DVELORIN_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$root/build-asan"
  args=(-DVELORIN_TESTS=ON -DVELORIN_JNI=ON -DVELORIN_SANITIZE=ON -DVELORIN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
jobs=${VELORIN_JOBS:-$(nproc)}
# The build needs none of these (the asset generator is never sanitized);
# they are for the tests run by hand from the same shell too.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp}
cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
cd "$dir" && ctest --output-on-failure -j "$jobs"
