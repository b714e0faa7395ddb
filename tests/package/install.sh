#!/bin/bash
# `cmake --install` into a throwaway folder puts exactly the program and its desktop files in
# the usual places, and each of them passes its format's own validator.
#
# usage: install.sh BUILD_DIR APP_ID SOURCE_DIR
set -euo pipefail
build=$1 app_id=$2 source=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

source "$source/tests/support/checks.sh"

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

# The whole install: the program and the engine's extension alone of the build (no test
# programs, no other libraries), and nothing of the Debian package's own files. The library
# folder is the build's (lib, or lib/<multiarch> for the prefix /usr).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "the build names no library folder"
expected=$(LC_ALL=C sort <<EOF
usr/bin/htmlmemo
usr/$libdir/htmlmemo/web-extensions/page-messages.so
usr/share/applications/$app_id.desktop
usr/share/doc/htmlmemo/copyright
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/man/man1/htmlmemo.1.gz
usr/share/metainfo/$app_id.metainfo.xml
EOF
)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
  fail "installed files differ: $(diff <(echo "$expected") <(echo "$actual"))"
[ -x "$root/usr/bin/htmlmemo" ] || fail "the program is not executable"

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

# desktop-file-validate ends with 0 on mere warnings and hints; any output counts here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# AppStream's errors and warnings fail; its infos do not, as they differ between its versions:
# the <developer> element that 1.0 asks for is a tag that 0.16 (Debian 12) does not know yet.
# The project has no public home page yet, and its metadata names none rather than a made-up
# one: AppStream 1.0 warns of that, which is lowered to a note here; 0.16 has no such warning
# and refuses to hear of it.
homepage_override=(--override=url-homepage-missing=info)
probe=$(appstreamcli validate --no-net "${homepage_override[@]}" "$metainfo" 2>&1 || true)
[[ $probe != *"'url-homepage-missing' is not recognized"* ]] || homepage_override=()
appstream_check() {
  local report status=0
  report=$(appstreamcli "$@" --no-net --pedantic "${homepage_override[@]}" 2>&1) || status=$?
  printf '%s\n' "$report"
  [ "$status" = 0 ] || fail "appstreamcli $1 failed"
  if grep -q '^[EW]: ' <<<"$report"; then fail "appstreamcli $1 found problems"; fi
}
appstream_check validate "$metainfo"
# The tree as a whole: the metainfo's desktop entry is there for it.
appstream_check validate-tree "$root"

# The entry starts the installed program by name, shows the installed icon, and belongs to
# the metainfo's application.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec | awk '{print $1}')" = htmlmemo ] ||
  fail "Exec does not start htmlmemo: $(entry Exec)"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon names $(entry Icon), not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"

# The icon is the program's own picture, pixel for pixel, at the size the .ico holds.
icon=$root/usr/share/icons/hicolor/32x32/apps/$app_id.png
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 32x32" ] || fail "the icon is not a 32x32 PNG"
differing=$(differing_pixels "$source/src/htmlmemo.ico" "$icon")
[ "$differing" = 0 ] || fail "the icon differs from src/htmlmemo.ico in $differing pixels"

# The licence: MIT, as LICENSE grants it, in the metainfo, and as Debian names it (Expat) in
# the copyright file, whose licence text is LICENSE's, paragraph for paragraph.
grep -qx '  <project_license>MIT</project_license>' "$metainfo" ||
  fail "the metainfo's project licence is not MIT"
copyright=$root/usr/share/doc/htmlmemo/copyright
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
grep -qx "Copyright: 2026 The htmlmemo developers" "$copyright" ||
  fail "the copyright file names another holder"
grep -qx "Copyright (c) 2026 The htmlmemo developers" "$source/LICENSE" ||
  fail "LICENSE names another holder"
licence_text() { tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
granted=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | licence_text)
copied=$(sed -n '/^ Permission is hereby granted/,$p' "$copyright" | sed 's/^ \.$//' | licence_text)
[ -n "$granted" ] && [ "$granted" = "$copied" ] ||
  fail "the copyright file's licence text differs from LICENSE's"

# The project has no public home yet: no installed file names a web address but the one of the
# copyright file's format, so none leads to a host that isn't the project's.
addresses=$( (cat "$desktop" "$metainfo" "$copyright"; gzip -dc "$root/usr/share/man/man1/htmlmemo.1.gz") |
  grep -oE '(https?|ftp)://[^ <>"]+' | grep -vx 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || true)
[ -z "$addresses" ] || fail "the installed files name web addresses: $addresses"

# The manual page formats without a warning and documents each environment variable the
# README lists.
manpage=$root/usr/share/man/man1/htmlmemo.1.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page formats with warnings: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$manpage" 2>/dev/null)
variables=$(sed -n 's/^| `\([A-Z_]*\)` |.*/\1/p' "$source/README.md")
[ -n "$variables" ] || fail "found no environment variables in the README"
for variable in $variables; do
  grep -q "$variable" <<<"$text" || fail "the manual page does not mention $variable"
done
for section in "ENVIRONMENT" "EXIT STATUS"; do
  grep -q "^$section" <<<"$text" || fail "the manual page has no $section section"
done
echo "PASS"
