#!/bin/bash
# The show command the program is started with, from its STARTUPINFO, as a launcher or a
# shortcut sets it: SW_SHOWMAXIMIZED (3) shows the main window maximised and
# SW_SHOWMINNOACTIVE (7) starts the program minimised to its task-bar button, the main window
# not shown; every other command, and none at all, shows it at its stored place and size.
# Each start ends with exit code 0 after Close on the task-bar button.
#
# Wine shows a program's first window with the command the program gives; Windows may give it
# the start-up information's command instead, once per process. So under Wine a row proves
# what the program makes of the start-up information: the rows of the commands that hide or
# minimise a window (0, 2, 6, 11) fail if the program hands its start-up command on to the
# window system, and those of 3 and 7 if it does not read it. What the program does against
# Windows' own substitution is the shared decision's table (FirstShowingOnWindows in
# tests/unit/vcl/StartupInfoTest.cpp), which runs on Windows' build too.
source "$(dirname "$0")/lib.sh"
: "${START_WITH_SHOW:?START_WITH_SHOW must name start-with-show.exe}"
: "${TASK_BAR_CLOSE:?TASK_BAR_CLOSE must name task-bar-close.exe}"

program=$(winepath -w "$PROGRAM")
# started with : the window's state
rows=(none:normal 0:normal 1:normal 2:normal 3:maximized 4:normal 5:normal 6:normal
      7:minimized 8:normal 9:normal 10:normal 11:normal)
for row in "${rows[@]}"; do
  show=${row%%:*} expected=${row#*:}
  wine "$START_WITH_SHOW" "$show" "$program" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  if [ "$expected" = minimized ]; then
    # Only the task-bar button: the application's window minimised, the form not shown.
    lines=$(wait_window htmlmemo)
    ! inspect Form1 >/dev/null || fail "started with show command $show, the form shows"
  else
    lines=$(wait_window Form1)
  fi
  state=$(awk '$1 == "window" { print $NF }' <<<"$lines")
  [ "$state" = "$expected" ] || fail "started with show command $show, the window is $state, not $expected"
  if [ "$expected" = normal ]; then
    [ "$(awk '$1 == "window" { print $3, $4, $5, $6 }' <<<"$lines")" = "192 107 544 375" ] ||
      fail "started with show command $show, the window is not at its stored place and size"
  fi
  wine "$TASK_BAR_CLOSE" htmlmemo || fail "started with show command $show, no task-bar button"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "started with show command $show: exit code $EXIT_STATUS after closing"
  echo "ok: started with $show, $expected"
done
echo "PASS"
