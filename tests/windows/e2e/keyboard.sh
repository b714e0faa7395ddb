#!/bin/bash
# The keyboard alone: Tab and Shift+Tab move the focus through the controls in tab order
# (pane, button, memo), each key going to the browser control first, which may use it to move
# through its page; Space on the button clicks it, and the second click loads the memo's text.
# The stand-in control uses no keys and logs the ones it is offered. The focus entering the
# pane gives the control its user interface, at its page's first part going forward and its
# last going back, and the focus leaving takes it back. Then, as a table of cases, the control
# keeps the first N presses of Tab, and of Shift+Tab, in its page each time the focus enters
# it, as a page with parts to move through does, and the focus leaves the pane at the next.
# Another program's window becoming active, or the control's own Find box, leaves the control
# its user interface.
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

register_standin
log=$WORK/calls.log
start_program HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")" \
  HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$WORK/loaded.html")"
wait_window Form1 >/dev/null

# entered: where the control last took the user interface; active: whether it has it now.
entered() { grep '^UIActivate ' "$log" | tail -n 1 | cut -d' ' -f2; }
active() {
  [ "$(grep -c '^UIActivate ' "$log")" -gt "$(grep -c '^UIDeactivate' "$log")" ] && echo yes || echo no
}
# expect_ui ENTERED ACTIVE: waits for the control's user interface to be so.
expect_ui() {
  local deadline=$((SECONDS + 10))
  until [ "$(entered)" = "$1" ] && [ "$(active)" = "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "the control's user interface is '$(entered)' active $(active), not '$1' active $2"
    sleep 0.2
  done
}

wmctrl -a Form1
# The first control in tab order has the focus when the window comes up, and the control has
# its user interface, entered at the page's first part.
expect_focus OleControlSite
expect_ui first yes
grep -A1 '^UIActivate ' "$log" | grep -q '^SetActiveObject' ||
  fail "the control took its user interface without the frame's active object"
# A character typed into the page reaches the control's window, a Unicode one, whole, though
# the ANSI code page lacks it. (xdotool types a character missing from the keyboard's map by
# remapping a key, and the first such press may get lost: it types the character twice. The
# character goes as its UTF-8 bytes, read as such whatever the test's locale: bash writes
# \u4e2d out as text where the locale's charset is no UTF-8.)
LC_ALL=C.UTF-8 xdotool type --delay 100 $'\xe4\xb8\xad\xe4\xb8\xad'
wait_log '^Char U\+' 1 "$log" "the typed character did not reach the page"
chars=$(grep '^Char U+' "$log" | sort -u)
[ "$chars" = 'Char U+4E2D' ] || fail "the typed character reached the page as $(tr '\n' , <<<"$chars")"
# Another program's window becomes active: the thread has no focus then, and the control keeps
# its user interface, told that its frame and document window are inactive; back in the
# window, it is told they are active again, and the focus is where it was.
wine notepad >/dev/null 2>&1 &
notepad=$!
deadline=$((SECONDS + 30))
until wmctrl -l | grep -q 'Notepad'; do
  [ $SECONDS -lt $deadline ] || fail "no other program's window came up"
  sleep 0.3
done
wmctrl -a Notepad
wait_log '^FrameWindowActivate 0$' 1 "$log" "the control was not told that its frame went inactive"
wait_log '^DocWindowActivate 0$' 1 "$log" "the control was not told that its document window went inactive"
wait_log '^Caret blinks while the frame is inactive$' 1 "$log" "the control's caret timer did not run while the frame was inactive"
wmctrl -a Form1
wait_log '^FrameWindowActivate 1$' 1 "$log" "the control was not told that its frame is active again"
wait_log '^DocWindowActivate 1$' 1 "$log" "the control was not told that its document window is active again"
expect_focus OleControlSite
! grep -q '^UIDeactivate' "$log" || fail "the control lost its user interface to another program"
[ "$(grep -c '^UIActivate ' "$log")" = 1 ] || fail "the control took its user interface anew"
wmctrl -c Notepad
wait "$notepad" 2>/dev/null || true
# The control's own Find box takes the focus: a window of the program's thread, but none of
# its controls, so the control keeps its user interface; closed, the focus is back in the pane.
xdotool key ctrl+f
wait_log '^Find box opened$' 1 "$log" "Ctrl+F in the page opened no Find box"
wait_log '^Caret blinks while the Find box has the focus$' 1 "$log" "the caret did not blink while the Find box had the focus: the control lost its user interface, or its timer did not run"
! grep -q '^UIDeactivate' "$log" || fail "the control lost its user interface to its own Find box"
xdotool key alt+F4
deadline=$((SECONDS + 10))
while inspect Find >/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "Alt+F4 did not close the Find box"
  sleep 0.2
done
wmctrl -a Form1
expect_focus OleControlSite
expect_ui first yes
xdotool key Tab
expect_focus Button
expect_ui first no
grep -qx 'Key 9' "$log" || fail "the pane's control was not offered the Tab first"
offered=$(grep -cx 'Key 9' "$log")
xdotool key Tab
expect_focus Edit
[ "$(grep -cx 'Key 9' "$log")" = "$offered" ] || fail "a Tab in the memo went to the pane's control"
xdotool key Tab
expect_focus OleControlSite
expect_ui first yes
xdotool key shift+Tab
expect_focus Edit
expect_ui first no
xdotool key shift+Tab
expect_focus Button
# Back into the pane: at the page's last part.
xdotool key shift+Tab
expect_focus OleControlSite
expect_ui last yes
xdotool key Tab
expect_focus Button
expect_ui last no
# The first click finds no document, the navigation it starts ends later, and the next click
# loads into the document that navigation made.
xdotool key space
wait_log '^NavigateComplete ' 1 "$log" "Space on the button did not navigate"
xdotool key space
wait_log '^Load ' 1 "$log" "Space on the button loaded nothing"
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"

# offers: how many Tab presses, with Shift or without, the control has been offered.
offers() { awk '/^Key 9( kept)?$/ { n++ } END { print n + 0 }' "$log"; }

# press KEY FOCUS OFFER: presses the key and waits for the focus to be on FOCUS. OFFER says
# what the control was to make of it: kept in its page, passed back to the host, or none
# when it was not the control's to have (the focus was elsewhere).
press() {
  local before deadline=$((SECONDS + 10)) line
  before=$(offers)
  xdotool key "$1"
  if [ "$3" != none ]; then
    until [ "$(offers)" -gt "$before" ]; do
      [ $SECONDS -lt $deadline ] || fail "$1 was not offered to the control"
      sleep 0.2
    done
    line=$(grep -E '^Key 9( kept)?$' "$log" | tail -n 1)
    [ "$line" = "$([ "$3" = kept ] && echo 'Key 9 kept' || echo 'Key 9')" ] ||
      fail "$1 was to be $3 by the control, which logged '$line'"
  fi
  expect_focus "$2"
  [ "$(offers)" = $((before + $([ "$3" = none ] && echo 0 || echo 1))) ] ||
    fail "$1 was offered to the control $(($(offers) - before)) times"
  case $3 in
    kept) [ "$(active)" = yes ] || fail "the control gave up its user interface for a kept $1" ;;
    none) expect_ui "$([ "$1" = Tab ] && echo first || echo last)" yes ;;
    passed) expect_ui "$(entered)" no ;;
  esac
}

# presses N KEY: N presses that the control keeps in its page.
presses() {
  local i
  for ((i = 0; i < $1; i++)); do
    press "$2" OleControlSite kept
  done
}

# The number of Tab and of Shift+Tab presses the page keeps after each entry, as
# HTMLMEMO_STANDIN_KEEP_TABS sets it; each case starts with the focus in the pane.
for keep in 0 2; do
  rm -f "$log"
  start_program HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")" HTMLMEMO_STANDIN_KEEP_TABS=$keep
  wait_window Form1 >/dev/null
  wmctrl -a Form1
  expect_focus OleControlSite
  expect_ui first yes
  presses $keep Tab
  press Tab Button passed
  # In again backwards: the count starts anew, and Shift+Tab leaves into the memo.
  press shift+Tab OleControlSite none
  presses $keep shift+Tab
  press shift+Tab Edit passed
  # In again forwards, after the Tab presses kept the first time: a new count for each key,
  # the one not touched by the other.
  press Tab OleControlSite none
  presses $keep Tab
  presses $keep shift+Tab
  press shift+Tab Edit passed
  echo "keep $keep: the focus left the pane at press $((keep + 1)) each way"
  wmctrl -c Form1
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "keep $keep: exit code $EXIT_STATUS after closing the window"
done
echo "PASS"
