#!/bin/bash
# On a system without the browser control's class, start-up fails with the "Application
# Error" box naming the exception, the module and an address; the main window never shows,
# OLE is still left with nothing alive, and the exit code is 1.
source "$(dirname "$0")/lib.sh"

start_program COM_UNREGISTERED_CLASSES="{8856F961-340A-11D0-A96B-00C04FD705A2}"
box=$(find_window "Application Error")
copy_message_box "$box" "$WORK/box.txt"
cat "$WORK/box.txt"
grep -qx "Application Error" "$WORK/box.txt" || fail "not captioned Application Error"
grep -Eqx "Exception EOleSysError in module htmlmemo at [0-9A-F]{8}\." "$WORK/box.txt" ||
  fail "the first line doesn't name the exception, the module and an address"
grep -qx "Class not registered." "$WORK/box.txt" || fail "no system text with its final period"
if xdotool search --name '^Form1$' >/dev/null 2>&1; then
  fail "the main window was shown"
fi
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_exit
[ "$EXIT_STATUS" = 1 ] || fail "exit code $EXIT_STATUS, not 1"
grep -q "OleUninitialize live-objects=0" "$WORK/com-trace" || fail "OLE not left cleanly"
echo "PASS"
