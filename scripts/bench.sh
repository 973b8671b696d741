#!/usr/bin/env bash
# Builds an optimised copy (-O2) into build-bench/ and runs the benchmark offscreen; the arguments go
# to the benchmark (--quick, --children 1000,10000,50000, --only TEXT, --workdir DIR, --runs N).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$root/build-bench" -j "$(nproc)" --target tazuvell-bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$root/build-bench/bin/tazuvell-bench" "$@"
