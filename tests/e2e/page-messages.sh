#!/bin/bash
# A page typed into the text box reports on the program's standard error, as a person who
# started the program from a terminal sees it: console.log, an uncaught exception and a syntax
# error, each a line with its line in the text box. A page that logs in a tight loop gets a
# burst of lines and one notice, and runs to its end.
source "$(dirname "$0")/lib.sh"

readonly NAME=$(basename "$PROGRAM")

# type_page LINE...: the text box's whole text becomes these lines, typed.
type_page() {
  click "$window" $MEMO_X $MEMO_Y
  xdotool key ctrl+a Delete
  local line
  for line in "$@"; do
    xdotool type --delay 5 "$line"
    xdotool key Return
  done
}

# logged LINE: true once the program has written the line to its standard error.
logged() {
  grep -qxF "$1" "$WORK/program.log"
}

start_program
window=$(find_window Form1)
until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
  fail "the page never showed in the pane"

type_page '<body>' \
  '<script>' \
  'console.log("typed " + (6 * 7));' \
  '</script>' \
  '<script>' \
  'function f() {' \
  '  throw new Error("boom");' \
  '}' \
  'f();' \
  '</script>' \
  '<script>var x = ;</script>'
click "$window" $BUTTON_X $BUTTON_Y
for line in "$NAME: page:3: typed 42" "$NAME: page:7: Error: boom" \
  "$NAME: page:11: SyntaxError: Unexpected token ';'"; do
  within 30 logged "$line" || fail "'$line' is not on standard error"
done

# A flood: the burst goes, then the notice, once; the page runs on to its end and turns green.
type_page '<body><script>for (var i = 0; i < 50000; ++i) console.log("flood " + i);' \
  'document.body.style.background = "#00ff00";</script>'
click "$window" $BUTTON_X $BUTTON_Y
green=$(pane_colour_share "$window" "#00ff00" 0.5 60)
below 0.5 "$green" || fail "the flooding page did not run to its end (green share $green)"
notice="$NAME: the page sends more than 100 messages a second; they are left out until it sends fewer for a while"
within 30 logged "$notice" || fail "no notice that messages are left out"
[ "$(grep -cxF "$notice" "$WORK/program.log")" = 1 ] || fail "the notice came more than once"
logged "$NAME: page:1: flood 0" && logged "$NAME: page:1: flood 499" ||
  fail "the flood's first lines are not on standard error"
flood=$(grep -c "^$NAME: page:1: flood " "$WORK/program.log")
[ "$flood" -lt 5000 ] || fail "$flood of the flood's lines came through"

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "PASS"
