#!/usr/bin/env bash
# Installs what is needed, builds, creates the database when there is none, and starts the program.
# The application folder is build/bin (the program's own folder); pass --appdir DIR to use another.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target tazuvell tazuvell-newdb
appdir="$root/build/bin"
args=()
if [ "${1:-}" = "--appdir" ] && [ -n "${2:-}" ]; then appdir=$2; args=(--appdir "$2"); shift 2; fi
[ -f "$appdir/data/tazuve.ktd" ] || "$root/build/bin/tazuvell-newdb" "${args[@]}"
exec "$root/build/bin/tazuvell" "${args[@]}" "$@"
