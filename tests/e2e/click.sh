#!/bin/bash
# Clicking the button renders the memo's page in the pane; an edit typed into the memo
# renders after the next click; closing ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

start_program
window=$(find_window Form1)

until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
  fail "the page never showed in the pane"
keep_screenshot "$WORK/window.png" click-page.png

# An edit at the end of the memo's text: a red block.
click "$window" $MEMO_X $MEMO_Y
xdotool key ctrl+End
xdotool type --delay 5 '<div style="background:#ff0000;height:60px"></div>'
click "$window" $BUTTON_X $BUTTON_Y
red=$(pane_colour_share "$window" "#ff0000" 0.05 20)
below 0.05 "$red" || fail "the edit did not show in the pane (red share $red)"
keep_screenshot "$WORK/window.png" click-edit.png

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
