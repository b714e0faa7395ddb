#!/bin/bash
# The clock page through real clicks: "on" shows the date and time after a second and renews
# it, "OFF" empties the field, and the field takes neither the caret nor typed keys.
source "$(dirname "$0")/lib.sh"

readonly PANE=300x345+0+0
readonly FIELD_TEXT=150x12+12+12 # inside the text field's border
readonly BUTTON_X=428 BUTTON_Y=260
readonly OFF_X=16 ON_X=58 SWITCH_Y=38
readonly FIELD_X=90 FIELD_Y=18

field_shot() {
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $FIELD_TEXT "$1"
}

field_is_empty() {
  field_shot "$WORK/field.png"
  ! below "$(white_share "$WORK/field.png")" 0.999
}

start_program
window=$(find_window Form1)
sleep 1
for _ in $(seq 1 20); do
  click "$window" $BUTTON_X $BUTTON_Y
  sleep 1
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $PANE "$WORK/pane.png"
  below "$(white_share "$WORK/pane.png")" 0.995 && break
done
field_is_empty || fail "the field is not empty when the page loads"

click "$window" $ON_X $SWITCH_Y
sleep 0.5
field_is_empty || fail "the field filled before a second had passed"
sleep 1.2
field_is_empty && fail "the field is still empty after the first second"
field_shot "$WORK/first.png"
keep_screenshot "$WORK/window.png" clock-running.png
sleep 1.1
field_shot "$WORK/second.png"
changed=$(compare -metric AE "$WORK/first.png" "$WORK/second.png" null: 2>&1 || true)
[ "${changed%% *}" != 0 ] || fail "the time was not renewed after a second"

click "$window" $OFF_X $SWITCH_Y
sleep 0.3
field_is_empty || fail "OFF did not empty the field"
sleep 1.5
field_is_empty || fail "a tick wrote the field after OFF"

click "$window" $FIELD_X $FIELD_Y
xdotool type --delay 20 "typed"
sleep 0.3
field_is_empty || fail "keys typed after a click into the field changed it"

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
