#!/bin/bash
# Without the browser control's class (its registry key removed from the prefix), the program
# reports the failure in the start-up error box, "Application Error", naming EOleSysError and
# the system's text for the error, never shows its main window, and ends with exit code 1 once the box is
# dismissed.
source "$(dirname "$0")/lib.sh"

class='{8856F961-340A-11D0-A96B-00C04FD705A2}'
wine reg delete "HKLM\\Software\\Classes\\CLSID\\$class" /f >/dev/null 2>&1 ||
  fail "the class could not be removed from the prefix"
# reg answers a key it can't find as it answers its own failures, so it must first be seen to
# read a key that is there.
wine reg query 'HKCR\CLSID' >/dev/null 2>&1 || fail "wine reg cannot read the prefix's classes"
if wine reg query "HKCR\\CLSID\\$class" >/dev/null 2>&1; then
  fail "the class is still registered"
fi

start_program
wait_window "Application Error" >/dev/null
text=$(control_text "Application Error" Static | tr -d "\r")
echo "$text"
[[ $text == "Exception EOleSysError in module htmlmemo.exe at "* ]] ||
  fail "the box does not name EOleSysError in htmlmemo.exe: $text"
# REGDB_E_CLASSNOTREG: "Class not registered."
expected=$(error_text 80040154)
[ "$(tail -n 1 <<<"$text")" = "$expected" ] || fail "the box does not end with '$expected': $text"
inspect Form1 >/dev/null && fail "the main window was shown"

# Dismissing the box ends the program.
click_control "Application Error" Button ||
  fail "the box could not be dismissed"
wait_exit
[ "$EXIT_STATUS" = 1 ] || fail "exit code $EXIT_STATUS, not 1"
inspect Form1 >/dev/null && fail "the main window was shown"
echo "PASS"
