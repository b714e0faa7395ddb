#!/bin/bash
# The keyboard alone: Tab and Shift+Tab move the focus through the controls in tab order
# (pane, button, memo), each key going to the browser control first, which may use it to move
# through its page; Space on the button loads the memo's text. The stand-in control uses no
# keys and logs the ones it is offered.
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

wine regsvr32 /s "$(winepath -w "$STANDIN")" || fail "the stand-in could not be registered"
log=$WORK/calls.log
start_program HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")" \
  HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$WORK/loaded.html")"
wait_window Form1 >/dev/null

wmctrl -a Form1
# The first control in tab order has the focus when the window comes up.
expect_focus OleControlSite
xdotool key Tab
expect_focus Button
grep -qx 'Key 9' "$log" || fail "the pane's control was not offered the Tab first"
offered=$(grep -cx 'Key 9' "$log")
xdotool key Tab
expect_focus Edit
[ "$(grep -cx 'Key 9' "$log")" = "$offered" ] || fail "a Tab in the memo went to the pane's control"
xdotool key Tab
expect_focus OleControlSite
xdotool key shift+Tab
expect_focus Edit
xdotool key shift+Tab
expect_focus Button
xdotool key space
deadline=$((SECONDS + 10))
until grep -q '^Load ' "$log"; do
  [ $SECONDS -lt $deadline ] || fail "Space on the button loaded nothing"
  sleep 0.2
done
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
