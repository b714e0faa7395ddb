#!/bin/bash
# The show command the program is started with, from its STARTUPINFO: SW_SHOWMAXIMIZED (3)
# shows the main window maximised and SW_SHOWMINNOACTIVE (7) minimised without activation;
# every other one, and none at all, shows it at its stored place and size. Each start ends with
# exit code 0 when the window is closed.
source "$(dirname "$0")/lib.sh"
: "${START_WITH_SHOW:?START_WITH_SHOW must name start-with-show.exe}"

program=$(winepath -w "$PROGRAM")
for case in none:normal 3:maximized 7:minimized 2:normal 0:normal 1:normal; do
  show=${case%%:*} expected=${case#*:}
  wine "$START_WITH_SHOW" "$show" "$program" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  lines=$(wait_window Form1)
  state=$(awk '$1 == "window" { print $NF }' <<<"$lines")
  [ "$state" = "$expected" ] || fail "started with show command $show, the window is $state, not $expected"
  if [ "$expected" = normal ]; then
    [ "$(awk '$1 == "window" { print $3, $4, $5, $6 }' <<<"$lines")" = "192 107 544 375" ] ||
      fail "started with show command $show, the window is not at its stored place and size"
  fi
  wmctrl -c Form1
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "started with show command $show: exit code $EXIT_STATUS after closing"
done
echo "PASS"
