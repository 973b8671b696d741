#!/usr/bin/env bash
# package_test.sh BUILD_DIR PROBE_PLUGINS
# Makes the Debian package from the build, checks what it holds and depends on, unpacks it into a
# scratch root (dpkg -x) and starts the installed launcher and program offscreen on new user folders,
# each up to the sign-in window (the probe plugin reports it and closes the window).
set -euo pipefail
build=$1 plugins=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/tazuvell_*.deb)
echo "package: $(basename "$deb")"

# What it depends on: the libraries found by dpkg-shlibdeps and the data packages named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6charts6 libqt6core6 libsqlcipher0 libsodium23 libxlsxwriter4 \
  libpq5 fonts-noto-cjk qt6-translations-l10n adwaita-icon-theme; do
  check "depends on $p" grep -Eq "(^|, )$p( |,|$)" <<<"$depends"
done
check "no dependency on libsqlite3" bash -c "! grep -q libsqlite3 <<<'$depends'"

contents=$(dpkg-deb -c "$deb" | awk '{print $1, $6}')
for f in usr/bin/tazuvell usr/libexec/tazuvell/tazuvell usr/libexec/tazuvell/tazuvell-newdb; do
  check "$f installed executable" grep -Eq "^-rwxr-xr-x \./$f$" <<<"$contents"
done
check "usr/libexec/tazuvell/tazuvell-charts.so installed" \
  grep -Eq "^-rw-r--r-- \./usr/libexec/tazuvell/tazuvell-charts\.so$" <<<"$contents"
check "usr/bin/tazuvell-newdb links to the launcher" grep -q '^lrwxrwxrwx \./usr/bin/tazuvell-newdb -> tazuvell$' \
  <<<"$(dpkg-deb -c "$deb" | awk '{print $1, $6, $7, $8}')"
# The software centres' file is named by the AppStream id, which a publisher may set.
metainfo=$(awk '{print $2}' <<<"$contents" | sed -n 's|^\./\(usr/share/metainfo/.*\.metainfo\.xml\)$|\1|p' | head -1)
check "an AppStream metainfo file" test -n "$metainfo"
for f in usr/share/applications/tazuvell.desktop usr/share/icons/hicolor/48x48/apps/tazuvell.png \
  usr/share/icons/hicolor/256x256/apps/tazuvell.png usr/share/doc/tazuvell/README.md.gz \
  usr/share/doc/tazuvell/copyright usr/share/doc/tazuvell/changelog.gz usr/share/man/man1/tazuvell.1.gz \
  usr/share/man/man1/tazuvell-newdb.1.gz "$metainfo"; do
  check "$f installed" grep -Eq "^-rw-r--r-- \./$f$" <<<"$contents"
done
check "nothing installed writable by others" bash -c "! awk '\$1 !~ /^l/ {print \$1}' <<<'$contents' | grep -q '^.\{8\}w'"

# What a Debian reviewer runs first: no error and no warning (information is printed, not held against it).
if command -v lintian >/dev/null; then
  lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' >"$work/lintian.out" || true
  sed 's/^/  lintian| /' "$work/lintian.out"
  check "lintian: no error and no warning" bash -c "! grep -Eq '^[EW]: ' '$work/lintian.out'"
else
  fail "lintian is missing (Debian package lintian)"
fi

root=$work/root
dpkg -x "$deb" "$root"
# Qt Charts (and the OpenGL libraries it needs) is loaded by the charts window from its module, not at
# every start by the program.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
check "the program does not link Qt Charts" bash -c "! grep -q Charts <<<'$(needed "$root/usr/libexec/tazuvell/tazuvell")'"
check "the charts module links Qt Charts" grep -q '^libQt6Charts\.so' <<<"$(needed "$root/usr/libexec/tazuvell/tazuvell-charts.so")"
check "the charts module has its entry" grep -qw tazuvell_chart_drawing \
  <<<"$(nm -D --defined-only "$root/usr/libexec/tazuvell/tazuvell-charts.so")"
if command -v appstreamcli >/dev/null; then
  # Offline: the homepage and the screenshots are only named, not fetched.
  check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$root/$metainfo"
else
  fail "appstreamcli is missing (Debian package appstream)"
fi
check "metainfo: Chinese name" grep -qF '<name xml:lang="zh_CN">Vetrio幼儿园管理系统</name>' "$root/$metainfo"
check "metainfo: a screenshot" grep -q '<image type="source">https://.*\.png</image>' "$root/$metainfo"
manual_options() {
  local text
  text=$(zcat "$root/usr/share/man/man1/tazuvell.1.gz" "$root/usr/share/man/man1/tazuvell-newdb.1.gz" | sed 's/\\-/-/g')
  for o in --appdir --help --version --change-key --reset-password; do grep -q -- "$o" <<<"$text" || return 1; done
}
check "manual pages name every option" manual_options
desktop=$root/usr/share/applications/tazuvell.desktop
check "desktop entry: Chinese name" grep -qx 'Name\[zh_CN\]=Vetrio幼儿园管理系统' "$desktop"
check "desktop entry: starts the launcher" grep -qx 'Exec=tazuvell' "$desktop"
check "desktop entry: icon" grep -qx 'Icon=tazuvell' "$desktop"
if command -v desktop-file-validate >/dev/null; then check "desktop-file-validate" desktop-file-validate "$desktop"; fi
# A PNG's header holds its width and height at bytes 16 to 23.
check "icon is a 48x48 PNG" test "$(od -An -tu1 -j12 -N12 "$root/usr/share/icons/hicolor/48x48/apps/tazuvell.png" | tr -s ' ')" \
  = " 73 72 68 82 0 0 0 48 0 0 0 48"

# The installed tree is never written to: only the user folders are.
snapshot() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(snapshot)
chmod -R a-w "$root"

export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=tazuvesigninprobe
unset XDG_DATA_HOME
signin='sign-in window: 欢迎使用Vetrio幼儿园管理系统 | 超级用户'
# run NAME COMMAND...: runs with the output kept in $work/NAME.out; rc in $work/NAME.rc
run() {
  local name=$1; shift
  set +e; timeout 120 "$@" >"$work/$name.out" 2>&1; echo $? >"$work/$name.rc"; set -e
  sed "s/^/  $name| /" "$work/$name.out"
}
mode() { stat -c %a "$1"; }

# First start from the desktop entry's command, for a user with no ~/.local yet.
home=$work/home
mkdir -p "$home"
user=$home/.local/share/tazuvell
run first env HOME="$home" "$root/usr/bin/tazuvell"
check "first start reaches the sign-in window" grep -qxF "$signin" "$work/first.out"
check "first start ends cleanly" test "$(cat "$work/first.rc")" = 0
check "the installed charts module loads and draws" grep -qxF 'charts module: drawn' "$work/first.out"
check "user folder made" test -f "$user/data/tazuve.ktd"
check "user folder is 0700" test "$(mode "$user")" = 700
check "missing parents made 0700" test "$(mode "$home/.local")" = 700 -a "$(mode "$home/.local/share")" = 700
check "database is encrypted" bash -c "! head -c 16 '$user/data/tazuve.ktd' | grep -q 'SQLite format'"
sum=$(md5sum <"$user/data/tazuve.ktd")

# The next start uses the same database.
run second env HOME="$home" "$root/usr/bin/tazuvell"
check "next start reaches the sign-in window" grep -qxF "$signin" "$work/second.out"
check "next start keeps the database" test "$(md5sum <"$user/data/tazuve.ktd")" = "$sum"

# $XDG_DATA_HOME decides where the folder is.
run xdg env HOME="$home" XDG_DATA_HOME="$work/xdg" "$root/usr/bin/tazuvell"
check "XDG_DATA_HOME start reaches the sign-in window" grep -qxF "$signin" "$work/xdg.out"
check "folder made below XDG_DATA_HOME" test -f "$work/xdg/tazuvell/data/tazuve.ktd"

# The settings file is the one in the user's folder: its database key makes and opens the database.
keyed=$work/keyed
mkdir -p "$keyed"
printf '[tazuvell]\nDatabasePassword=another-key-123\n' >"$keyed/tazuvell.INI"
run keyed env HOME="$home" "$root/usr/bin/tazuvell" --appdir "$keyed"
check "folder's own settings: sign-in window" grep -qxF "$signin" "$work/keyed.out"
rm "$keyed/tazuvell.INI"
run unkeyed env HOME="$home" "$root/usr/libexec/tazuvell/tazuvell" --appdir "$keyed"
check "standard key does not open it" bash -c "test \"\$(cat '$work/unkeyed.rc')\" != 0 && grep -q '^message: 提示信息: ' '$work/unkeyed.out'"

# The new-database command on the PATH works on the user's own folder and never overwrites.
home2=$work/home2
mkdir -p "$home2"
run newdb env HOME="$home2" "$root/usr/bin/tazuvell-newdb"
check "tazuvell-newdb makes the user's database" test -f "$home2/.local/share/tazuvell/data/tazuve.ktd"
check "tazuvell-newdb makes the folder 0700" test "$(mode "$home2/.local/share/tazuvell")" = 700
sum2=$(md5sum <"$home2/.local/share/tazuvell/data/tazuve.ktd")
run newdb-again env HOME="$home2" "$root/usr/bin/tazuvell-newdb"
check "tazuvell-newdb refuses to overwrite" bash -c "test \"\$(cat '$work/newdb-again.rc')\" != 0"
check "tazuvell-newdb leaves the database" test "$(md5sum <"$home2/.local/share/tazuvell/data/tazuve.ktd")" = "$sum2"
printf 'office-key-2024\noffice-key-2024\n' >"$work/newkey"
run change-key env HOME="$home2" "$root/usr/bin/tazuvell-newdb" --change-key <"$work/newkey"
check "tazuvell-newdb --change-key on the user's folder" \
  grep -qx 'DatabasePassword=office-key-2024' "$home2/.local/share/tazuvell/tazuvell.INI"
run newdb-start env HOME="$home2" "$root/usr/bin/tazuvell"
check "its database opens with its key at the sign-in window" grep -qxF "$signin" "$work/newdb-start.out"
printf 'forgot-2024\nforgot-2024\n' >"$work/newpassword"
run reset env HOME="$home2" "$root/usr/bin/tazuvell-newdb" --reset-password 超级用户 <"$work/newpassword"
check "tazuvell-newdb --reset-password on the user's folder, with its key" \
  grep -qxF '操作人员“超级用户”的密码已更改，权限不变。' "$work/reset.out"

# Both commands print their usage for --help and refuse what they do not know, making nothing.
home3=$work/home3
mkdir -p "$home3"
for cmd in tazuvell tazuvell-newdb; do
  run "$cmd-help" env HOME="$home3" "$root/usr/bin/$cmd" --help
  check "$cmd --help prints the usage" grep -q "^用法：$cmd " "$work/$cmd-help.out"
  run "$cmd-bogus" env HOME="$home3" "$root/usr/bin/$cmd" --bogus
  check "$cmd refuses an unknown option with status 2" test "$(cat "$work/$cmd-bogus.rc")" = 2
done
check "--help and unknown options make no folder" test ! -e "$home3/.local"

# The program itself never makes a database: a new folder ends with the engine's message.
run bare env HOME="$home" "$root/usr/libexec/tazuvell/tazuvell" --appdir "$work/new"
check "program alone: missing database reported" grep -q '^message: 提示信息: .*找不到数据库文件' "$work/bare.out"
check "program alone: ends with failure" test "$(cat "$work/bare.rc")" != 0
check "program alone: writes nothing" test ! -e "$work/new"

# A folder that lost its database but keeps other data files gets no new, empty one.
lost=$work/lost
mkdir -p "$lost/data"
echo x >"$lost/data/tazuve1.ktd"
run lost env HOME="$home" "$root/usr/bin/tazuvell" --appdir "$lost"
check "lost database: reported" grep -q '^message: 提示信息: .*找不到数据库文件' "$work/lost.out"
check "lost database: none made" test ! -e "$lost/data/tazuve.ktd"

chmod -R u+w "$root"
check "installed tree unchanged" test "$(snapshot)" = "$before"

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "package test passed"
