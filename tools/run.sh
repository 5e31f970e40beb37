#!/usr/bin/env bash
# Builds the game and starts it in a window. Flags are passed on to velorin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target velorin
exec "$root/build/app/velorin" "$@"
