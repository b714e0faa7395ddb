#!/bin/bash
# The show state a launcher passes: 3 maximises the window, 7 starts the program minimised
# with the window not shown, anything else shows it at its stored place and size.
source "$(dirname "$0")/lib.sh"

start_program DESKTOP_STARTUP_SHOWWINDOW=3
window=$(find_window Form1)
for _ in $(seq 1 50); do
  state=$(xprop -id "$window" _NET_WM_STATE)
  [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] && break
  sleep 0.1
done
[[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* ]] || fail "3: not maximised: $state"
wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "3: bad exit code"

start_program DESKTOP_STARTUP_SHOWWINDOW=7
window=$(find_window Form1)
sleep 1
xprop -id "$window" WM_STATE | grep -q "Iconic" || fail "7: not minimised: $(xprop -id "$window" WM_STATE)"
xwininfo -id "$window" | grep -q "IsViewable" && fail "7: the window is shown"
wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "7: bad exit code"

for value in 1 "" 5; do
  start_program DESKTOP_STARTUP_SHOWWINDOW="$value"
  window=$(find_window Form1)
  sleep 1
  read -r x y width height < <(frame_geometry "$window")
  [ "$x $y $width $height" = "192 107 544 375" ] ||
    fail "'$value': window at $x,$y size ${width}x$height, not 192,107 544x375"
  wmctrl -i -c "$window"
  wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "'$value': bad exit code"
done
echo "PASS"
