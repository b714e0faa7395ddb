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

# reg_add KEY ARG...: sets a value in the prefix's registry, and waits until the prefix's
# server has written it. A run that failed with no word said was seen once on a loaded machine,
# and a failing reg would end the run so (set -e): it gets three starts, and a value that could
# not be set ends the run saying which.
reg_add() {
  local attempt
  for attempt in 1 2 3; do
    if wine reg add "$@" /f >"$root/reg.log" 2>&1; then
      wineserver -w
      return 0
    fi
  done
  cat "$root/reg.log" >&2
  echo "with-wine: could not set $1 $3 in the prefix" >&2
  exit 1
}

# The layouts' font, MS Sans Serif, is none of the system's: Wine draws it in a font of the
# machine's, which the fonts installed there would pick. One stands in for it always, so that
# its measured height does not change with what else is installed.
reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /t REG_SZ /d 'DejaVu Sans'

if [ -n "$dpi" ]; then
  hex=$(printf '0x%x' "$dpi")
  reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$hex"
  reg_add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$hex"
fi

# A command that fails without a word (a program that crashed under Wine loses what it had
# buffered) still says how it ended.
status=0
"$@" || status=$?
[ "$status" = 0 ] || echo "with-wine: the command ended with status $status" >&2
exit "$status"
