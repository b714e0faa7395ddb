#!/bin/bash
# The layout at a desktop's pixels per inch (the prefix's LogPixels): the window keeps its
# stored place and size, the form's font follows the setting and the controls follow the
# font's measured height, in the layout's arrangement. The window's own scroll bars show
# exactly while the controls reach beyond the client area, and scrolling moves the controls.
# Then the window is made smaller, and the same holds.
#
# usage: layout.sh DPI
source "$(dirname "$0")/lib.sh"

dpi=${1:?usage: layout.sh DPI}
hex=$(printf '0x%x' "$dpi")
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null
wineserver -w

start_program
lines=$(wait_window Form1)

check_layout
[ "$left $top $width $height" = "192 107 544 375" ] ||
  fail "the window is at $left,$top ${width}x$height, not at its stored 192,107 544x375"
[ "$OleControlSite_x $OleControlSite_y" = "0 0" ] || fail "the pane is not at the client area's origin"
# The controls follow the font, which follows the setting: the pane's 300 pixels at 96 become
# about 300 * DPI / 96 (within what the font's measured height rounds to).
expected=$((300 * dpi / 96))
[ "$OleControlSite_w" -ge $((expected * 85 / 100)) ] && [ "$OleControlSite_w" -le $((expected * 115 / 100)) ] ||
  fail "the pane is $OleControlSite_w wide at $dpi pixels per inch, not about $expected"

# scroll_down: clicks the vertical bar's lower arrow, and waits until the pane has moved up.
scroll_down() {
  local x=$((client_x + client_width + 8)) y=$((client_y + client_height - 8))
  local pane_y=$OleControlSite_y deadline=$((SECONDS + 10))
  xdotool mousemove --sync "$x" "$y" click 1
  until check_layout >/dev/null && [ "$OleControlSite_y" -lt "$pane_y" ]; do
    [ $SECONDS -lt $deadline ] || fail "scrolling down did not move the pane"
    sleep 0.2
  done
}

# The smaller window (the window manager's size is that of the client area under Wine): both
# bars, and scrolling moves every control by the same amount.
wmctrl -r Form1 -e 0,192,107,420,300
deadline=$((SECONDS + 10))
until [ "$(inspect Form1 | awk '$1 == "window" { print ($5 < 544 && $6 < 375) }')" = 1 ]; do
  [ $SECONDS -lt $deadline ] || fail "the window did not take the smaller size"
  sleep 0.2
done
check_layout
[ "$vbar" = 1 ] && [ "$hbar" = 1 ] || fail "the smaller window shows no scroll bars"
before_pane=$OleControlSite_y before_button=$Button_y
scroll_down
[ $((before_pane - OleControlSite_y)) = $((before_button - Button_y)) ] ||
  fail "the pane and the button moved by different amounts"
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
