#!/bin/bash
# The end of the session ends the program as its close box does. Asked whether the session may
# end, it agrees; told that it ends, it closes its window, closes and releases the browser
# control and leaves OLE before it answers, since the system may end the process as soon as it
# has, and ends with the close box's exit code: 0, or 1 after a failed start-up. A message box
# that is up, which nobody is left to answer, doesn't hold it back. end-session.exe sends what
# the system sends and, as the system may, ends the process with exit code 99 once the program
# has answered: the program must have ended itself by then.
#
# usage: session-end.sh [ROW...]    (the rows named, or all)
source "$(dirname "$0")/lib.sh"
readonly ROWS=" $* "

# wanted NAME: whether the row is to run; sets row.
wanted() {
  row=$1
  [ "$ROWS" = "  " ] || [[ $ROWS == *" $row "* ]]
}
: "${STANDIN:?STANDIN must name standin-browser.dll}"
: "${END_SESSION:?END_SESSION must name end-session.exe}"

register_standin
stand_in=(HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$WORK/loaded.html")"
          HTMLMEMO_STANDIN_LOG="$(winepath -w "$WORK/calls.log")")

end_session() {
  local answer
  answer=$(wine "$END_SESSION" htmlmemo.exe 2>/dev/null | tr -d '\r') ||
    fail "$row: end-session.exe failed: $answer"
  [[ $answer != *"still running"* ]] || fail "$row: the program had not ended when it answered"
  [[ $answer == *" windows agreed" ]] || fail "$row: the program's windows answered '$answer'"
}

# The control was closed, let go of its site, and released for good before the process ended.
control_torn_down() {
  [ "$(grep -E '^(Close|SetClientSite null|Destroyed)' "$WORK/calls.log" | cut -d' ' -f1-2 |
    tr '\n' ,)" = "Close 1,SetClientSite null,Destroyed," ] ||
    fail "$row: the control was not closed and released: $(tail -n 5 "$WORK/calls.log")"
}

if wanted running; then
  rm -f "$WORK/calls.log"
  start_program "${stand_in[@]}"
  wait_window Form1 >/dev/null
  end_session
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$row: exit code $EXIT_STATUS"
  control_torn_down
  echo "$row: exit code 0, the control closed and released"
fi

# The message loop's error box is up, from a failing load, when the session ends.
if wanted error-box; then
  rm -f "$WORK/calls.log"
  start_program "${stand_in[@]}" HTMLMEMO_STANDIN_FAIL_LOADS=1
  wait_window Form1 >/dev/null
  # The first click's navigation gives the pane a document, which the second click's load
  # goes into, and fails.
  click_control Form1 Button
  wait_log '^NavigateComplete ' 1 "$WORK/calls.log" "$row: the first click's navigation did not end"
  click_control Form1 Button
  wait_window htmlmemo >/dev/null
  end_session
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$row: exit code $EXIT_STATUS"
  control_torn_down
  echo "$row: exit code 0, the control closed and released"
fi

# Start-up failed for want of the control's class, and its error report is up.
if wanted startup-error; then
  register_standin /u
  start_program
  wait_window "Application Error" >/dev/null
  end_session
  wait_exit
  [ "$EXIT_STATUS" = 1 ] || fail "$row: exit code $EXIT_STATUS, not 1"
  echo "$row: exit code 1"
fi
echo "PASS"
