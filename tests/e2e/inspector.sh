#!/bin/bash
# The pane's context menu offers the engine's "Inspect Element", which opens the inspector in a
# window of its own; a click on the button shows the next page with the inspector open; and
# closing the program's window with the inspector open ends the program with exit code 0,
# OLE joined and left once each with no COM object alive, and nothing left in the user's home,
# cache, data or runtime folders, nor in the temporary folder (the inspector keeps settings
# and caches in the data and cache folders while it runs).
source "$(dirname "$0")/lib.sh"

readonly PANE_X=150 PANE_Y=200     # inside the pane, below the clock page's switches

# run_once MODE: "defaults" leaves the XDG folders unset, so they lie under HOME and the
# runtime folder is the cache folder; "named" names each of them.
run_once() {
  local mode=$1 root="$WORK/$1"
  local home="$root/home" runtime="$root/runtime" tmp="$root/tmp"
  user_folders "$root" "$mode"

  start_program "${USER_FOLDERS[@]}"
  local pid=$PROGRAM_PID window inspector=
  window=$(find_window Form1)
  until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
    fail "$mode: the page never showed in the pane"

  # A right click in the pane opens its context menu, whose last item is "Inspect Element";
  # the keyboard picks it once the menu shows.
  activate_window "$window"
  xdotool mousemove --window "$window" $PANE_X $PANE_Y click 3
  within 10 context_menu_shown || fail "$mode: a right click in the pane showed no menu"
  xdotool key Up Return
  inspector=$(find_window "Web Inspector" 60)
  [ "$inspector" != "$window" ] || fail "$mode: the inspector is not in a window of its own"
  # The inspector's window belongs to the program.
  [ "$(xprop -id "$inspector" _NET_WM_PID | sed -n 's/.* = \([0-9]*\)$/\1/p')" = "$pid" ] ||
    fail "$mode: the inspector's window is not the program's"
  holds 30 viewable "$inspector" || fail "$mode: the inspector's window is not shown"

  # The next click renders the page again, with the inspector open. The window manager may
  # have put the inspector over the button, so the program's window comes to the front first.
  activate_window "$window"
  until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
    fail "$mode: the page did not show again with the inspector open"
  viewable "$inspector" || fail "$mode: the inspector's window went with the click"
  screenshot "$inspector" "$WORK/inspector.png"
  keep_screenshot "$WORK/inspector.png" inspector-$mode.png

  wmctrl -i -c "$window"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$mode: exit code $EXIT_STATUS"
  local trace
  trace=$(cat "$WORK/com-trace")
  [ "$trace" = "OleInitialize live-objects=0"$'\n'"OleUninitialize live-objects=0" ] ||
    fail "$mode: OLE was not joined and left once each with no object alive:"$'\n'"$trace"
  rm -f "$WORK/com-trace"

  local left
  left=$(find "$home" "$tmp" -mindepth 1; [ "$mode" != named ] || find "$runtime" -mindepth 1)
  [ -z "$left" ] || fail "$mode: files left behind:"$'\n'"$left"
  left=$(find /tmp -maxdepth 2 -regextype egrep -regex ".*[^0-9]$pid([^0-9][^/]*)?" 2>/dev/null ||
    true)
  [ -z "$left" ] || fail "$mode: left in /tmp:"$'\n'"$left"
  echo "$mode: the inspector opened and closed with the program; nothing left"
}

# context_menu_shown: true while a pop-up menu of the program's is shown.
context_menu_shown() {
  local id
  for id in $(xdotool search --onlyvisible --class htmlmemo 2>/dev/null); do
    [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_POPUP_MENU* ]] && return 0
  done
  return 1
}

run_once defaults
run_once named
echo "PASS"
