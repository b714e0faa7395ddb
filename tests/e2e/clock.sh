#!/bin/bash
# The clock page through real clicks: "on" shows the date and time after a second and renews
# it, "OFF" empties the field, and the field takes neither the caret nor typed keys.
source "$(dirname "$0")/lib.sh"

readonly OFF_X=16 ON_X=58 SWITCH_Y=38
readonly FIELD_X=90 FIELD_Y=18

field_shot() {
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $CLOCK_FIELD_TEXT "$1"
}

field_is_empty() {
  field_shot "$WORK/field.png"
  ! below "$(white_share "$WORK/field.png")" 0.999
}

field_is_filled() {
  ! field_is_empty
}

# field_renewed_since FILE: true when the field shows a time again, and not the one of the
# shot in FILE: the next second's differs in a digit at least.
field_renewed_since() {
  field_shot "$WORK/field.png"
  below "$(white_share "$WORK/field.png")" 0.9 || return 1
  below 10 "$(differing_pixels "$1" "$WORK/field.png")"
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

start_program
window=$(find_window Form1)
until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
  fail "the page never showed in the pane"
field_is_empty || fail "the field is not empty when the page loads"

# "on" writes the field a second after the click. A look that ends within that second must find
# it empty; a slower look can't tell.
clicked=$(now_ms)
click "$window" $ON_X $SWITCH_Y
if field_is_empty; then
  :
elif [ $(($(now_ms) - clicked)) -lt 900 ]; then
  fail "the field filled before a second had passed"
fi
within 10 field_is_filled || fail "the field stayed empty after on"
field_shot "$WORK/first.png"
keep_screenshot "$WORK/window.png" clock-running.png
within 10 field_renewed_since "$WORK/first.png" || fail "the time was not renewed"

click "$window" $OFF_X $SWITCH_Y
within 10 field_is_empty || fail "OFF did not empty the field"
# Nothing on screen tells that no tick is due any more, so the field is watched for longer than
# the clock's second. (The GUI test ClockPage checks this in the page's own time.)
deadline=$(($(now_ms) + 1500))
while [ "$(now_ms)" -lt $deadline ]; do
  field_is_empty || fail "a tick wrote the field after OFF"
done

click "$window" $FIELD_X $FIELD_Y
xdotool type --delay 20 "typed"
# Nor does anything on screen tell that the page has handled the keys; the field is watched for
# a while after them.
deadline=$(($(now_ms) + 500))
while [ "$(now_ms)" -lt $deadline ]; do
  field_is_empty || fail "keys typed after a click into the field changed it"
done

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
