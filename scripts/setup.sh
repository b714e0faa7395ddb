#!/bin/bash
# Installs what building, running and testing htmlmemo need on Debian 12 and 13, the Windows
# build's cross compiler and Wine among them, and nothing twice: a second run with everything
# present only checks and returns.
#
# usage: scripts/setup.sh [--bench]   (--bench: also what bench/run needs, gnuplot for its plot)
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config libgtkmm-3.0-dev libwebkit2gtk-4.1-dev
  libgtest-dev libgmock-dev
  # the engine's sandbox for page content
  bubblewrap xdg-dbus-proxy
  # fonts: the window's font, and a CJK font for the clock page's two labels
  fonts-dejavu-core fonts-wqy-microhei
  # the error icon of the message boxes (GTK depends on it today; the boxes rely on it)
  adwaita-icon-theme
  # memory checking of the display-free tests; stacks of a program a test finds stuck
  valgrind gdb
  # the fuzz targets, which the test command runs briefly: clang and its libFuzzer runtime
  clang libclang-rt-dev
  # the code pages the tests switch between
  locales
  # a virtual display, its desktop settings (xrdb), and the tools that drive the program from
  # outside, the X test extension's library among them
  xvfb xauth x11-utils x11-xserver-utils openbox wmctrl xdotool xclip imagemagick libxtst-dev
  # the Debian package, and the checks of it and of the installed desktop files
  dpkg-dev file desktop-file-utils appstream lintian man-db
  # a Wayland session without a screen, with its X server, for the test of the toolkit's choice
  weston xwayland
  # the Windows program: the cross compiler (the POSIX threads flavour, for std::thread), the
  # test framework's sources to build with it, and Wine to run the tests, with its 64-bit loader
  # (wine64 on Debian 12 and 13)
  g++-mingw-w64-x86-64-posix googletest wine wine64
)
case "${1:-}" in
  --bench) PACKAGES+=(gnuplot-nox) ;;
  "") ;;
  *) echo "usage: $0 [--bench]" >&2; exit 2 ;;
esac
LOCALES=("zh_CN GBK zh_CN.GBK" "en_US ISO-8859-1 en_US.ISO-8859-1" "en_US UTF-8 en_US.UTF-8")

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "setup: need root (or sudo) to run: $*" >&2; exit 1
  fi
}

missing=()
for package in "${PACKAGES[@]}"; do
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
for entry in "${LOCALES[@]}"; do
  read -r source charset name <<<"$entry"
  wanted=$(echo "$name" | tr 'A-Z' 'a-z' | tr -d '-')
  if ! grep -qx "$wanted" <<<"$installed_locales"; then
    echo "setup: generating locale $name"
    as_root localedef -i "$source" -f "$charset" "$name"
  fi
done
