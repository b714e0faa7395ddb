#!/bin/bash
# Where a page needs the user, the pane asks, as a person who tries pages meets it: a window the
# page opens from a click shows and closes with the page's window.close() and with the program;
# one opened without a click is refused and said; an alert nobody answered goes with its page at
# the next click; a permission request is asked and its answer reaches the page, both ways; a
# page whose web process ends is said, and the next click renders. One row each.
source "$(dirname "$0")/lib.sh"

readonly NAME=$(basename "$PROGRAM")
# Inside the pane, where each row's page puts its button: the whole top of the pane.
readonly PAGE_BUTTON_X=150 PAGE_BUTTON_Y=60

# type_page TEXT: the text box's whole text becomes TEXT, typed.
type_page() {
  click "$window" $MEMO_X $MEMO_Y
  xdotool key ctrl+a Delete
  xdotool type --delay 2 "$1"
}

# show_page TEXT: types the page and clicks the button until the pane turns its colour, the
# page's last script having coloured its background #0000ff.
show_page() {
  type_page "$1<script>document.documentElement.style.background = '#0000ff';</script>"
  click "$window" $BUTTON_X $BUTTON_Y
  local blue
  blue=$(pane_colour_share "$window" "#0000ff" 0.3 40)
  below 0.3 "$blue" || fail "the page did not show (blue share $blue)"
}

# page_colour COLOUR: true once the pane shows mostly that colour, a page's answer.
page_colour() {
  local share
  share=$(pane_colour_share "$window" "$1" 0.3 30)
  below 0.3 "$share"
}

# A button over the top of the page that runs SCRIPT when clicked.
page_button() {
  echo "<button style='position:fixed;left:0;top:0;width:100%;height:120px' onclick=\"$1\">go</button>"
}

logged() {
  grep -qF "$1" "$WORK/program.log"
}

# program_window TITLE: the id of the program's window titled TITLE, once there is one.
program_window() {
  local id
  id=$(find_window "$1" 30)
  [ "$(xprop -id "$id" _NET_WM_PID | sed -n 's/.* = \([0-9]*\)$/\1/p')" = "$PROGRAM_PID" ] ||
    fail "the window '$1' is not the program's"
  echo "$id"
}

no_window_titled() {
  ! window_titled "$1" >/dev/null
}

# ---- the rows ------------------------------------------------------------------------------

# A window from a click, with a page of its own that closes it when clicked.
row_window_from_a_click() {
  local second
  show_page "$(page_button "w = window.open('', '', 'width=320,height=240'); w.document.write('<title>Second</title><button style=&quot;width:100%;height:200px&quot; onclick=&quot;window.close()&quot;>close</button>'); w.document.close();")"
  click "$window" $PAGE_BUTTON_X $PAGE_BUTTON_Y
  second=$(program_window Second)
  holds 20 viewable "$second" || fail "the page's window is not shown"
  within 10 logged "$NAME: the page opened a window" || fail "the opened window was not said"
  click "$second" 100 100
  within 20 no_window_titled Second || fail "window.close() left the page's window open"
  # Opened again, it goes with the program.
  click "$window" $PAGE_BUTTON_X $PAGE_BUTTON_Y
  second=$(program_window Second)
  holds 20 viewable "$second" || fail "the page's window is not shown the second time"
}

row_window_without_a_click() {
  show_page "<script>document.title = String(window.open('about:blank'));</script>"
  within 20 logged "$NAME: a window the page opened without a click or a key was refused (about:blank)" ||
    fail "the refused window was not said"
  no_window_titled about:blank || fail "a window opened without a click"
}

row_alert_then_two_clicks() {
  local dialog
  type_page "<script>alert('hello from the page');</script>"
  click "$window" $BUTTON_X $BUTTON_Y
  dialog=$(program_window "The page says")
  holds 20 viewable "$dialog" || fail "the alert is not shown"
  activate_window "$window"
  show_page "<p>next</p>"
  show_page "<p>next again</p>"
  within 10 no_window_titled "The page says" || fail "the alert outlived its page"
  logged "$NAME: the page's alert \"hello from the page\" was closed unanswered: its page is gone" ||
    fail "the closed alert was not said"
}

# permission_row KEY COLOUR WORD: the clipboard read asked, answered with the dialog's KEY, the
# page's answer its colour, the line's WORD.
permission_row() {
  local key=$1 colour=$2 word=$3 question
  # Copied where a user copies it from: the text box, whose toolkit offers every kind of text.
  type_page copied
  xdotool key ctrl+a ctrl+c
  show_page "$(page_button "navigator.clipboard.readText().then(function (t) { console.log('read: ' + t); document.documentElement.style.background = t == 'copied' ? '#00ff00' : '#ffff00'; }, function (e) { console.log('refused: ' + e.name); document.documentElement.style.background = '#ff0000'; });")"
  click "$window" $PAGE_BUTTON_X $PAGE_BUTTON_Y
  question=$(program_window "The page asks")
  activate_window "$question"
  xdotool key "$key"
  page_colour "$colour" || fail "the page's answer is not $colour after $key"
  within 10 logged "$NAME: the page asked to read the clipboard; $word for this page" ||
    fail "the answer was not said"
}
row_permission_allowed() { permission_row alt+a "#00ff00" allowed; }
row_permission_denied() { permission_row alt+d "#ff0000" refused; }

row_process_crash() {
  show_page "<p>a page</p>"
  pkill -KILL -P "$PROGRAM_PID" WebKitWebProces || pkill -KILL WebKitWebProces ||
    fail "no web process to end"
  within 20 logged "$NAME: the page's process ended: it crashed" || fail "the crash was not said"
  show_page "<p>after</p>"
}

# ---- the run -------------------------------------------------------------------------------

start_program
window=$(find_window Form1)
until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
  fail "the page never showed in the pane"
for row in window_without_a_click alert_then_two_clicks permission_allowed permission_denied \
  process_crash window_from_a_click; do
  activate_window "$window"
  "row_$row"
  echo "$row: as asked"
done

# The last row left the page's window open: it goes with the program's.
wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
no_window_titled Second || fail "the page's window outlived the program"
echo "PASS"
