#!/bin/bash
# Runs a command with a Wine prefix of its own (64-bit), made for the run and removed after it,
# so that no test sees what another one or the user's own prefix holds.
#
# usage: with-wine.sh [--dpi N] COMMAND [ARG...]
# The command sees WINEPREFIX; its exit status is this script's. --dpi sets the desktop's
# pixels per inch in the prefix (the LogPixels a user's display settings write).
set -euo pipefail

dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=${2:?usage: with-wine.sh [--dpi N] COMMAND [ARG...]}
  shift 2
fi

root=$(mktemp -d)
export WINEPREFIX=$root/prefix WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
finish() {
  local status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$root"
  exit "$status"
}
trap finish EXIT

# The prefix's first start installs Wine's own programs. It would offer to download the .NET
# runtime and the HTML engine, neither of which Debian ships: those two are left out here.
if ! WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot --init >"$root/boot.log" 2>&1; then
  cat "$root/boot.log" >&2
  echo "with-wine: the prefix could not be made" >&2
  exit 1
fi
wineserver -w

# The layouts' font, MS Sans Serif, is none of the system's: Wine draws it in a font of the
# machine's, which the fonts installed there would pick. One stands in for it always, so that
# its measured height does not change with what else is installed.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /t REG_SZ \
  /d 'DejaVu Sans' /f >/dev/null
wineserver -w

if [ -n "$dpi" ]; then
  hex=$(printf '0x%x' "$dpi")
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null
  wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null
  wineserver -w
fi

"$@"
