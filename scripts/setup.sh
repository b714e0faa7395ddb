#!/bin/bash
# Installs the Debian packages (12 or 13) that one kind of work on htmlmemo needs, and nothing
# twice: a second run with everything present only checks and returns. Each command of the
# README calls it with its own purpose, so that seeing the program doesn't install the test lab.
#
# usage: scripts/setup.sh [--list] PURPOSE...
#   --list   prints the purposes' packages, one a line, and installs nothing
#   tools    the build tools alone, CMake and Ninja
#   build    tools, and the program's build: the compiler, the toolkit and the engine
#   run      build, and what running the program needs, its virtual display included
#            (scripts/run.sh)
#   package  build, and the Debian package's tools (scripts/package.sh)
#   windows  tools, and the Windows program's cross build (scripts/build-windows.sh)
#   bench    run, and the benchmarks' plot (bench/run)
#   fuzz     build, and clang with its fuzzing library (scripts/fuzz.sh)
#   test     run, package, windows and fuzz, and whatever else the test suite uses
#            (scripts/test.sh)
#   all      every purpose
set -euo pipefail

# Each package once, under the first purpose that needs it, with the reason it is there; a
# purpose gets its own packages and those of the purposes it builds on (PURPOSES, below).
read -r -d '' PACKAGE_TABLE <<'TABLE' || true
tools    cmake ninja-build
         | the build tools of every build
build    build-essential pkg-config
         | the compiler, and what finds the libraries below
build    libgtkmm-3.0-dev libwebkit2gtk-4.1-dev
         | the toolkit and the web engine the platform layer is built on
build    imagemagick
         | convert makes the icon the build installs; import takes the screenshot of the
         | program on a virtual display, and the tests and benchmarks look through it
run      bubblewrap xdg-dbus-proxy
         | the engine's sandbox for page content
run      fonts-dejavu-core fonts-wqy-microhei
         | the window's font, and a CJK font for the clock page's two labels
run      adwaita-icon-theme
         | the error icon of the message boxes (GTK depends on it today; the boxes rely on it)
run      xvfb x11-utils openbox xdotool wmctrl
         | without a display: a virtual one, the window manager on it, and the tools that find
         | the window (xdpyinfo, xprop), click it and close it
package  dpkg-dev file
         | dpkg-buildflags and dpkg-shlibdeps for the Debian package, file for CPack
windows  g++-mingw-w64-x86-64-posix
         | the cross compiler, in its POSIX threads flavour, for std::thread
windows  googletest
         | the test framework's sources, which the windows preset builds with the cross
         | compiler for its tests
bench    gnuplot-nox
         | the plot of click-to-drawn time against page size
fuzz     clang libclang-rt-dev
         | the compiler of the fuzz targets and its libFuzzer (libclang-rt-dev is only a
         | recommendation of clang, which the installation leaves out)
test     libgtest-dev libgmock-dev
         | the test framework
test     valgrind gdb
         | memory checking of the display-free tests; stacks of a program a test finds stuck
test     locales
         | the code pages the tests switch between (LOCALES, below)
test     x11-xserver-utils xclip libxtst-dev libx11-dev
         | the desktop's pixels per inch on a virtual display (xrdb), the message boxes'
         | copied text, and the X test extension that the GUI tests type and click through;
         | the end-to-end driver speaks the X protocol through Xlib and that extension
test     desktop-file-utils appstream lintian man-db
         | the checks of the installed desktop files, of the manual page and of the package
test     weston xwayland
         | a Wayland session without a screen, with its X server, for the test of the
         | toolkit's choice
test     wine wine64
         | Wine to run the Windows tests, with its 64-bit loader (wine64 on Debian 12 and 13)
TABLE
readonly PACKAGE_TABLE
# What each purpose builds on.
declare -A PURPOSES=(
  [tools]=""
  [build]="tools"
  [run]="build"
  [package]="build"
  [windows]="tools"
  [bench]="run"
  [fuzz]="build"
  [test]="run package windows fuzz"
)
# The locales a purpose's work switches between, each "source:charset:name" for localedef.
declare -A LOCALES=(
  [test]="zh_CN:GBK:zh_CN.GBK en_US:ISO-8859-1:en_US.ISO-8859-1 en_US:UTF-8:en_US.UTF-8"
)

usage() {
  sed -n '/^# usage:/,/^[^#]/s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
[ $# -gt 0 ] || usage
wanted=()
for purpose in "$@"; do
  case "$purpose" in
    all) wanted+=("${!PURPOSES[@]}") ;;
    *) [ -n "${PURPOSES[$purpose]+set}" ] || usage; wanted+=("$purpose") ;;
  esac
done

# The purposes asked for and all they build on.
declare -A chosen=()
choose() {
  local purpose=$1 base
  [ -z "${chosen[$purpose]+set}" ] || return 0
  chosen[$purpose]=1
  for base in ${PURPOSES[$purpose]}; do choose "$base"; done
}
for purpose in "${wanted[@]}"; do choose "$purpose"; done

# The table's packages of the chosen purposes: a line that starts with a purpose names
# packages; a line that starts with "|" goes on with the reason.
packages=()
while read -r purpose names; do
  [ -n "$purpose" ] && [ "$purpose" != "|" ] || continue
  [ -n "${chosen[$purpose]+set}" ] || continue
  for package in ${names%%|*}; do
    [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
  done
done <<<"$PACKAGE_TABLE"

if [ "$list" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "setup: need root (or sudo) to run: $*" >&2; exit 1
  fi
}

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  # A configuration file already on the machine is kept without asking: there is nobody to ask.
  as_root apt-get install -y -q --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
fi

installed_locales=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
for purpose in "${!chosen[@]}"; do
  for entry in ${LOCALES[$purpose]:-}; do
    IFS=: read -r source charset name <<<"$entry"
    wanted_locale=$(echo "$name" | tr 'A-Z' 'a-z' | tr -d '-')
    if ! grep -qx "$wanted_locale" <<<"$installed_locales"; then
      echo "setup: generating locale $name"
      as_root localedef -i "$source" -f "$charset" "$name"
    fi
  done
done
