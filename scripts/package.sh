#!/bin/bash
# Builds the Debian package of htmlmemo: a release build in a build folder of its own, with
# Debian's compiler and linker flags, packed by CPack into build/package/.
#
# usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package

build=build/package-build
out=build/package

# Debian's compiler and linker flags with all of its hardening, as a Debian build of a package
# gets them. CMake knows no CPPFLAGS, so those join the compilers' flags; the flags are given on
# each configure, so a change of them reaches a build folder made before.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DHTMLMEMO_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build"
# Only this build's package is left in the output folder.
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
ls "$out"/htmlmemo_*.deb
