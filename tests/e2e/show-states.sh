#!/bin/bash
# The show state a launcher passes, through the program from start to close: 3 maximises the
# window, 7 starts the program minimised with the window not shown, anything else, or none,
# shows it at its stored place and size. Which state shows which way, and which texts are a
# state, are the tables of the shared decision (tests/unit/vcl/StartupInfoTest.cpp); here is
# one start for each way of showing, and one for each way the launcher may leave the variable.
source "$(dirname "$0")/lib.sh"

maximised() {
  local state
  state=$(xprop -id "$1" _NET_WM_STATE)
  [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && viewable "$1"
}

minimised() {
  [[ $(xprop -id "$1" WM_STATE) == *Iconic* ]] && ! viewable "$1"
}

# expect LABEL CHECK [VAR=value ...]: starts the program with the environment, waits until its
# window passes the check, and closes it.
expect() {
  local label=$1 check=$2 window
  shift 2
  start_program "$@"
  window=$(find_window Form1)
  holds 30 "$check" "$window" || fail "$label: not $check: $(describe_window "$window")"
  wmctrl -i -c "$window"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$label: exit code $EXIT_STATUS"
  echo "$label: $check"
}

expect "3" maximised DESKTOP_STARTUP_SHOWWINDOW=3
expect "7" minimised DESKTOP_STARTUP_SHOWWINDOW=7
# A hiding state, which only a later showing would follow; no number; none.
expect "'0'" at_stored_place DESKTOP_STARTUP_SHOWWINDOW=0
expect "'garbage'" at_stored_place DESKTOP_STARTUP_SHOWWINDOW=garbage
expect "absent" at_stored_place -u DESKTOP_STARTUP_SHOWWINDOW
echo "PASS"
