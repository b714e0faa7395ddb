#!/bin/bash
# Closing the main window the way a task bar does (a polite close request) and with Alt+F4
# each end the program with exit code 0, and no COM object is alive when OLE is left.
source "$(dirname "$0")/lib.sh"

for how in close-request alt-f4; do
  start_program
  window=$(find_window Form1)
  echo "closing by $how"
  # Alt+F4 goes to whichever window has the focus, so the program's window must have it first.
  activate_window "$window"
  case $how in
    close-request) wmctrl -i -c "$window" ;;
    # The window manager takes Alt+F4 from the keyboard. On a busy machine a press right after
    # the focus moved now and then reaches nobody (seen on a fresh Debian 13 machine), so it is
    # pressed again, a few times at most, until the program ends.
    alt-f4)
      for _ in 1 2 3 4 5; do
        xdotool key alt+F4
        within 5 program_ended && break
      done ;;
  esac
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$how: exit code $EXIT_STATUS"
  last=$(grep OleUninitialize "$WORK/com-trace" | tail -n 1)
  [ "$last" = "OleUninitialize live-objects=0" ] ||
    fail "$how: COM objects still alive when OLE was left: '$last'"
  [ "$(grep -c OleUninitialize "$WORK/com-trace")" = 1 ] || fail "$how: OLE left more than once"
  rm -f "$WORK/com-trace"
done
echo "PASS"
