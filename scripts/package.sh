#!/usr/bin/env bash
# Builds the Debian package: an optimised build in build-package/, then cpack. Prints the package's path.
# Install it with: sudo apt install ./build-package/tazuvell_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Only what the package holds is built; installing must not build the tests and the benchmark too.
cmake -S "$root" -B "$root/build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# A build folder made before new window files came in can miss their moc output: once that
# happens, the generated moc files are made again from scratch.
build() {
  cmake --build "$root/build-package" -j "${JOBS:-$(nproc)}" --target tazuvell tazuvell-newdb tazuvell-launch \
    tazuvell-icon-files
}
if ! build; then
  find "$root/build-package" -maxdepth 3 -type d -name '*_autogen' -prune -exec rm -rf {} +
  build
fi
cd "$root/build-package"
rm -f tazuvell_*.deb
cpack -G DEB >/dev/null
ls "$root"/build-package/tazuvell_*.deb
