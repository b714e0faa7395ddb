#!/bin/bash
# Cross-builds the Windows program (64-bit) with mingw-w64 and packs it with its README into a
# zip, whose path it prints. The program needs nothing but Windows' own DLLs.
#
# usage: scripts/build-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target htmlmemo

build=build/windows
zip=$build/htmlmemo-windows-x64.zip
stage=$build/package
rm -rf "$stage" "$zip"
mkdir -p "$stage"
# The zip's copy has no symbols: they are in the build's own.
x86_64-w64-mingw32-strip -o "$stage/htmlmemo.exe" "$build/src/htmlmemo.exe"
# Windows' own editor shows a README with CR LF line ends.
sed 's/\r*$/\r/' packaging/windows/README.txt >"$stage/README.txt"
(cd "$stage" && cmake -E tar cf ../htmlmemo-windows-x64.zip --format=zip htmlmemo.exe README.txt)
echo "$PWD/$zip"
