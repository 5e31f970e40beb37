#!/usr/bin/env bash
# Builds the game and starts it in a window. Flags are passed on to velorin.
# Installs only what building and running need; a build folder made here
# leaves the tests out (tools/test.sh adds them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh" run
args=()
[ -f "$root/build/CMakeCache.txt" ] || args=(-DVELORIN_TESTS=OFF -DVELORIN_BENCH=OFF -DVELORIN_JNI=OFF)
cmake -S "$root" -B "$root/build" "${args[@]}" >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target velorin
exec "$root/build/app/velorin" "$@"
