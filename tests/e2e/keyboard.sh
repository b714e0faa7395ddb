#!/bin/bash
# The keyboard alone: the focus starts in the pane, one Tab takes it to the button (not on to
# the memo), and Space presses the button: the first press starts the pane's first navigation,
# and a press once the pane has a document renders the memo's clock page.
source "$(dirname "$0")/lib.sh"

readonly PANE=300x345+0+0
readonly BUTTON=105x41+376+240
readonly LABELS=60x16+0+30 # the two switches and their labels, below the clock's field

button_shot() {
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $BUTTON "$1"
}

start_program
window=$(find_window Form1)
activate_window "$window"

# The button shows a focus frame once Tab has brought the focus to it. Space must not go out
# before that: until the engine has worked through the Tab, the pane still has the focus.
button_shot "$WORK/button-before.png"
xdotool key Tab
focused=no
for _ in $(seq 1 100); do
  sleep 0.1
  button_shot "$WORK/button.png"
  changed=$(compare -metric AE "$WORK/button-before.png" "$WORK/button.png" null: 2>&1 || true)
  if [ "${changed%% *}" != 0 ]; then
    focused=yes
    break
  fi
done
[ "$focused" = yes ] || fail "Tab did not bring the focus to the button"
keep_screenshot "$WORK/window.png" keyboard-focus.png

# Had the Tab gone on to the memo, the spaces would go into the memo's text and the page would
# never show. The first press only starts a navigation; pressing on until the page shows is
# what a user does.
until_page_shows "$window" xdotool key space || fail "Space never rendered the page in the pane"
keep_screenshot "$WORK/window.png" keyboard-page.png
# The clock page: its switches and labels are drawn below the field.
region_of "$WORK/window.png" $LABELS "$WORK/labels.png"
below "$(white_share "$WORK/labels.png")" 0.95 || fail "the clock page's switches are not drawn"

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
