#!/bin/bash
# The Debian package scripts/package.sh builds: its control fields, with the library
# dependencies dpkg-shlibdeps found; its files; and lintian's verdict, which must be clean
# apart from the tags the package's overrides keep, each with its reason.
#
# usage: deb.sh PACKAGE_DIR VERSION APP_ID
set -euo pipefail
dir=$1 version=$2 app_id=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

shopt -s nullglob
debs=("$dir"/htmlmemo_*.deb)
[ ${#debs[@]} = 1 ] || fail "expected one package in $dir, found ${#debs[@]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = htmlmemo ] || fail "package name $(field Package)"
[[ $(field Version) == "$version"-* ]] || fail "version $(field Version) is not $version-REVISION"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "architecture $(field Architecture)"
for name in Maintainer Section Priority Description; do
  [ -n "$(field $name)" ] || fail "no $name field"
done
# The maintainer is the copyright holder; the project has no public home or address yet, so
# neither is named rather than one invented.
[ "$(field Maintainer)" = "The htmlmemo developers" ] || fail "maintainer $(field Maintainer)"
[ -z "$(field Homepage)" ] || fail "a Homepage field: $(field Homepage)"
# The libraries the program links, each found by dpkg-shlibdeps with its minimum version.
depends=$(field Depends | sed 's/, /\n/g')
# Debian 13 renamed some of them for its 64-bit time_t: libglib2.0-0t64, libgtkmm-3.0-1t64.
for library in libc6 libstdc++6 libglib2.0-0 libgtk-3-0 libgtkmm-3.0-1 libwebkit2gtk-4.1-0; do
  awk -v want="$library" '{ name = $1; sub(/(v5|t64)$/, "", name) }
      name == want && $2 == "(>=" { found = 1 } END { exit !found }' <<<"$depends" ||
    fail "Depends lacks $library with a version: $(field Depends)"
done

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected="./usr/bin/htmlmemo
./usr/lib/$multiarch/htmlmemo/web-extensions/page-messages.so
./usr/share/applications/$app_id.desktop
./usr/share/doc/htmlmemo/changelog.Debian.gz
./usr/share/doc/htmlmemo/copyright
./usr/share/icons/hicolor/32x32/apps/$app_id.png
./usr/share/lintian/overrides/htmlmemo
./usr/share/man/man1/htmlmemo.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
  fail "package files differ: $(diff <(echo "$expected") <(echo "$actual"))"

# Every tag fails the test, down to the pedantic ones, and so does an override that no longer
# matches a tag (lintian reports it as unused-override).
lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" ||
  fail "lintian found problems in $deb"
echo "PASS"
