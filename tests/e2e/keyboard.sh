#!/bin/bash
# The keyboard alone: the focus starts in the pane, one Tab takes it to the button (not on to
# the memo), and Space presses the button: the first press starts the pane's first navigation,
# and a press once the pane has a document renders the memo's clock page.
source "$(dirname "$0")/lib.sh"

readonly BUTTON=105x41+376+240

button_shot() {
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $BUTTON "$1"
}

# changed_in MASK REGION: how many pixels of the region are marked in a mask of changes.
changed_in() {
  measured convert "$1" -crop "$2" +repage -format "%[fx:round(mean*w*h)]" info:
}

# focus_ring_drawn BEFORE AFTER: true when what changed between two shots of the button is its
# focus frame, a dashed line two pixels inside its edge: changed along at least half of each
# side, and nothing within it. Any other repaint, a hover's or a press's, changes the inside.
focus_ring_drawn() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -threshold 3% "$WORK/changes.png" || fail "could not compare the shots of the button"
  ! below "$(changed_in "$WORK/changes.png" 101x3+2+1)" 50 &&
    ! below "$(changed_in "$WORK/changes.png" 101x3+2+37)" 50 &&
    ! below "$(changed_in "$WORK/changes.png" 3x33+1+4)" 16 &&
    ! below "$(changed_in "$WORK/changes.png" 3x33+101+4)" 16 &&
    below "$(changed_in "$WORK/changes.png" 95x29+5+6)" 3
}

# focused_button: true once the button shows its focus frame, against the shot from before.
focused_button() {
  button_shot "$WORK/button.png"
  focus_ring_drawn "$WORK/button-before.png" "$WORK/button.png"
}

start_program
window=$(find_window Form1)
activate_window "$window"

# The button shows a focus frame once Tab has brought the focus to it. Space must not go out
# before that: until the engine has worked through the Tab, the pane still has the focus.
button_shot "$WORK/button-before.png"
xdotool key Tab
within 10 focused_button || fail "Tab did not bring the focus to the button"
keep_screenshot "$WORK/window.png" keyboard-focus.png

# Had the Tab gone on to the memo, the spaces would go into the memo's text and the page would
# never show. The first press only starts a navigation; pressing on until the page shows is
# what a user does.
until_page_shows "$window" xdotool key space || fail "Space never rendered the page in the pane"
keep_screenshot "$WORK/window.png" keyboard-page.png

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
