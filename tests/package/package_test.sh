#!/usr/bin/env bash
# The Debian package, as a user installs it: built from the build folder, its control fields and
# file list, lintian and desktop-file-validate on it; then unpacked into a scratch root, whose qz7
# keeps its stores under XDG_DATA_HOME and publishes the sample from there, and whose QZ7BI shows
# its charts (the dashboard's screen test run against the unpacked program).
#
#   tests/package/package_test.sh BUILD_DIR DASHBOARD_TESTS|-
set -euo pipefail
build=$(cd "$1" && pwd)
dashboard_tests=${2:--}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/qz7-tools_*.deb)

# Control fields: the name, the dependencies computed from the binaries and the plug-ins named.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = qz7-tools ] || fail "package name $(field Package)"
depends=$(field Depends)
for needed in libqt6core6 libqt6widgets6 libqt6sql6 libssl3 libmdb3 qt6-qpa-plugins libqt6sql6-psql; do
  grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done

# The file list: the programs in /usr/bin, their files in /usr/share, nothing under the build.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
for file in /usr/bin/qz7 /usr/bin/QZ7DataTool /usr/bin/QZ7Alerter /usr/bin/QZ7BI /usr/share/qz7/installed \
            /usr/share/qz7/player/player.html /usr/share/qz7/player/ruffle/ruffle.js /usr/share/qz7/Support/FIS.swf \
            /usr/share/applications/qz7-datatool.desktop /usr/share/applications/qz7-alerter.desktop \
            /usr/share/applications/qz7-bi.desktop /etc/xdg/autostart/qz7-alerter.desktop \
            /usr/share/man/man1/qz7.1.gz /usr/share/doc/qz7-tools/copyright /usr/share/doc/qz7-tools/changelog.gz; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
if grep -Ev '^/(usr/(bin|share)|etc/xdg/autostart)(/|$)|^/(etc|etc/xdg)?/?$|^/usr/?$' "$work/files"; then
  fail "files outside /usr/bin, /usr/share and the autostart folder (above)"
fi

lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian found errors"; }
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for entry in "$work"/root/usr/share/applications/*.desktop "$work/root/etc/xdg/autostart/qz7-alerter.desktop"; do
  desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
done

# Run installed: the stores go to the user's data folder, made owner-only with the sample stores.
export XDG_DATA_HOME="$work/data"
unset QZ7_STORE_PASSWORD
qz7="$work/root/usr/bin/qz7"
[ "$("$qz7" store where)" = "$work/data/qz7" ] || fail "store where: $("$qz7" store where)"
"$qz7" publish --store QZ7database.mdb --table --out "$work/sample.sql" > "$work/publish.log" 2>&1 ||
  { cat "$work/publish.log"; fail "the unpacked qz7 did not publish the sample"; }
grep -q "CREATE TABLE" "$work/sample.sql" || fail "no table in the published script"
[ "$(stat -c %a "$work/data/qz7")" = 700 ] || fail "the store folder is not owner-only"
[ -f "$work/data/qz7/QZ7Alerter.dat" ] || fail "no sample stores in the store folder"
if find "$work/root" -newer "$work/files" -type f | grep -q .; then
  fail "a program wrote under the installation: $(find "$work/root" -newer "$work/files" -type f)"
fi

if [ "$dashboard_tests" != - ]; then
  QZ7BI_PROGRAM="$work/root/usr/bin/QZ7BI" "$dashboard_tests" --gtest_filter='DashboardScreen.*' > "$work/bi.log" 2>&1 ||
    { cat "$work/bi.log"; fail "the unpacked QZ7BI did not show its charts"; }
fi
echo "package_test: $(basename "$deb") checked"
