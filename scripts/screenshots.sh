#!/usr/bin/env bash
# Re-takes the user guide's pictures (docs/guide/*.png): generates a small kindergarten with the
# benchmark's generator (scripts/bench.sh --generate), starts the program on it on a virtual screen
# (xvfb, with the openbox window manager for the frames) on a fixed day, signs in and takes a picture
# of each main window (tools/shots). Windows of modules this build does not hold are left out.
# The pictures are reduced to 256 colours to stay small. Run it again whenever a window changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"
need=()
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
command -v openbox >/dev/null || need+=(openbox)
# The pictures are taken with ImageMagick's import and reduced with its convert.
{ command -v import && command -v convert; } >/dev/null || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# The benchmark's optimised build (the same configuration as scripts/bench.sh), with the walker.
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
# A build folder made before new window files came in can miss their moc output: once that
# happens, the generated moc files are made again from scratch.
build() { cmake --build "$root/build-bench" -j "$jobs" --target tazuvell-bench tazuvell-shots; }
if ! build; then
  find "$root/build-bench" -maxdepth 3 -type d -name '*_autogen' -prune -exec rm -rf {} +
  build
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/bench.sh" --generate "$work/app" --children 120 >/dev/null
# A kindergarten's own name for the title bar and the status bar.
sqlcipher "$work/app/data/tazuve.ktd" >/dev/null <<'SQL'
PRAGMA key='qn52ub39xoke';
UPDATE [用户信息] SET [用户名称]='阳光幼儿园', [联系地址]='江宁区金山路18号', [联系电话]='025-52100000';
SQL

cat >"$work/inner.sh" <<'INNER'
openbox >/dev/null 2>&1 & wm=$!
sleep 1
"$@"; rc=$?
kill "$wm" 2>/dev/null
exit $rc
INNER
mkdir "$work/raw"
LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1366x768x24" bash "$work/inner.sh" \
  "$root/build-bench/bin/tazuvell-shots" --appdir "$work/app" --out "$work/raw" --today 2024-05-17 \
  2> >(grep -v '^QStandardPaths' >&2)

guide=$root/docs/guide
mkdir -p "$guide"
# Pictures taken by hand (see the README) stay; every other picture is taken again.
by_hand=(progress.png)
for f in "$guide"/*.png; do
  if [[ -e "$f" && " ${by_hand[*]} " != *" $(basename "$f") "* ]]; then rm -f "$f"; fi
done
for f in "$work"/raw/*.png; do
  convert "$f" -strip +dither -colors 256 "PNG8:$guide/$(basename "$f")"
done
ls -l "$guide"
