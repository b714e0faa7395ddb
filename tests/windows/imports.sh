#!/bin/bash
# Checks that a Windows executable imports nothing but the system's own DLLs: the C++ runtime,
# the GCC support library and the threads library must be linked in, not shipped beside it.
#
# usage: imports.sh EXE
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 EXE" >&2
  exit 2
fi
exe=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# The DLLs every Windows (7 or later) has, by name, and the C runtime's API sets.
system_dlls=(kernel32 user32 gdi32 ole32 oleaut32 comctl32 comdlg32 shell32 shlwapi advapi32
             uxtheme msvcrt)
# mingw-w64's own runtime DLLs: a program that needs one of them does not start on a system
# without it.
forbidden_dlls=(libstdc++-6 libgcc_s_seh-1 libwinpthread-1)

headers=$("$objdump" -p "$exe")
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$headers" | tr -d '\r')
if [ ${#imports[@]} -eq 0 ]; then
  echo "imports: $exe imports no DLL at all, which no Windows program does" >&2
  exit 1
fi

status=0
for dll in "${imports[@]}"; do
  name=$(tr 'A-Z' 'a-z' <<<"${dll%.[dD][lL][lL]}")
  verdict=
  for forbidden in "${forbidden_dlls[@]}"; do
    [ "$name" = "$forbidden" ] && verdict="mingw-w64's runtime, which must be linked in statically"
  done
  if [ -z "$verdict" ]; then
    verdict="not a system DLL"
    for system in "${system_dlls[@]}"; do
      [ "$name" = "$system" ] && verdict=
    done
    [[ "$name" == api-ms-win-crt-* ]] && verdict=
  fi
  if [ -n "$verdict" ]; then
    echo "imports: $exe imports $dll: $verdict" >&2
    status=1
  else
    echo "imports: $dll"
  fi
done
exit "$status"
