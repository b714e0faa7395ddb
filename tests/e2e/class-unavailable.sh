#!/bin/bash
# On a system without the browser control's class, start-up fails with the "Application
# Error" box naming the exception, the module and an address; the main window never shows,
# OLE is still left with nothing alive, and the exit code is 1. The module is named as the
# program was started: through a link, by the link's name.
source "$(dirname "$0")/lib.sh"

# expect_report PATH MODULE: starts the program by PATH and checks the report names MODULE.
expect_report() {
  local path=$1 module=$2 box
  rm -f "$WORK/com-trace"
  PROGRAM=$path start_program COM_UNREGISTERED_CLASSES="{8856F961-340A-11D0-A96B-00C04FD705A2}"
  box=$(find_window "Application Error")
  copy_message_box "$box" "$WORK/box.txt"
  cat "$WORK/box.txt"
  grep -qx "Application Error" "$WORK/box.txt" || fail "$module: not captioned Application Error"
  grep -Eqx "Exception EOleSysError in module ${module//./\\.} at [0-9A-F]{8}\." "$WORK/box.txt" ||
    fail "$module: the first line doesn't name the exception, the module and an address"
  grep -qx "Class not registered." "$WORK/box.txt" ||
    fail "$module: no system text with its final period"
  if window_titled Form1 >/dev/null; then
    fail "$module: the main window was shown"
  fi
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_exit
  [ "$EXIT_STATUS" = 1 ] || fail "$module: exit code $EXIT_STATUS, not 1"
  grep -q "OleUninitialize live-objects=0" "$WORK/com-trace" || fail "$module: OLE not left cleanly"
}

expect_report "$PROGRAM" htmlmemo
ln -s "$PROGRAM" "$WORK/Linked.Name"
expect_report "$WORK/Linked.Name" Linked.Name
echo "PASS"
