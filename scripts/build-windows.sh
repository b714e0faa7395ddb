#!/bin/bash
# Cross-builds the Windows program (64-bit) with mingw-w64 and packs it with its README and
# licence into a zip, whose path it prints. The program needs nothing but Windows' own DLLs.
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
# Windows' own editor shows text with CR LF line ends. The licence asks that its notice go
# with every copy.
sed 's/\r*$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/\r*$/\r/' LICENSE >"$stage/LICENSE.txt"
(cd "$stage" && cmake -E tar cf ../htmlmemo-windows-x64.zip --format=zip htmlmemo.exe README.txt \
  LICENSE.txt)
echo "$PWD/$zip"
