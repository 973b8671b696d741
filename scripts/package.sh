#!/usr/bin/env bash
# Builds the Debian package: an optimised build in build-package/, then cpack. Prints the package's path.
# Install it with: sudo apt install ./build-package/tazuvell_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The compiler and linker flags of Debian's own packages (dpkg-buildflags: optimisation, fortified
# functions, stack protector, read-only relocations bound at start), all hardening on; set
# DEB_BUILD_MAINT_OPTIONS or DEB_CXXFLAGS_APPEND as for any Debian package to change them.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Only what the package holds is built; installing must not build the tests and the benchmark too.
# The optimisation is dpkg-buildflags' own, so Release adds only NDEBUG.
cmake -S "$root" -B "$root/build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
# A build folder made before new window files came in can miss their moc output: once that
# happens, the generated moc files are made again from scratch.
build() {
  cmake --build "$root/build-package" -j "${JOBS:-$(nproc)}" --target tazuvell tazuvell-newdb tazuvell-launch \
    tazuvell-icon-files tazuvell-doc-files
}
if ! build; then
  find "$root/build-package" -maxdepth 3 -type d -name '*_autogen' -prune -exec rm -rf {} +
  build
fi
cd "$root/build-package"
rm -f tazuvell_*.deb
cpack -G DEB >/dev/null
deb=$(ls "$root"/build-package/tazuvell_*.deb)
# What a Debian reviewer runs first; errors and warnings stop here.
lintian --display-info --pedantic --fail-on error,warning "$deb" 2> >(grep -v '^running with root privileges' >&2) >&2
echo "$deb"
