#!/bin/bash
# The program with Wine's own browser control: the window at its stored place and size with
# the controls where the layout puts them, the memo's lines read from outside, clicks that find
# no document (Wine has no HTML engine here) and show no error, and a close that ends the
# program with exit code 0.
source "$(dirname "$0")/lib.sh"

start_program
lines=$(wait_window Form1)
echo "$lines"

# The outer frame at the stored bounds, of the form's own window class, and the controls in
# the layout's arrangement: whether they fit the client area depends on the frame's size,
# which differs between systems, and the scroll bars show where they don't.
check_layout
class=$(awk '$1 == "window" { print $2 }' <<<"$lines")
[ "$class $left $top $width $height" = "TForm1 192 107 544 375" ] ||
  fail "the window is '$class' at $left,$top ${width}x$height, not TForm1 at 192,107 544x375"
[ "$OleControlSite_x $OleControlSite_y" = "0 0" ] || fail "the pane is not at the client area's origin"
for class in OleControlSite Edit Button; do
  [ "$(field "$lines" child $class 8)" = 1 ] || fail "$class is not visible"
done
# The layout's proportions hold, whatever the font's measured height scaled them by: the pane is
# 300 x 345 in it.
[ $((OleControlSite_w * 345)) -ge $((OleControlSite_h * 300 - 345 * 2)) ] &&
  [ $((OleControlSite_w * 345)) -le $((OleControlSite_h * 300 + 345 * 2)) ] ||
  fail "the pane is ${OleControlSite_w}x$OleControlSite_h, not in the layout's proportion"

# The program's icon, from its resources: Wine hands the window's icon to the window manager,
# whose pixels are the icon file's (transparent where its mask is).
: "${ICON:?ICON must name the program icon file}"
icon_pixels() {
  awk '{ if ($4 == 0) print "transparent"; else printf "%02x%02x%02x\n", $1, $2, $3 }'
}
xprop -id "$(xdotool search --name '^Form1$' | head -n 1)" -notype 32c _NET_WM_ICON |
  sed 's/.*= //' | tr -d ' ' | tr ',' '\n' | tail -n +3 |
  awk '{ printf "%d %d %d %d\n", int($1 / 65536) % 256, int($1 / 256) % 256, $1 % 256, int($1 / 16777216) }' |
  icon_pixels >"$WORK/window-icon.txt"
convert "$ICON[0]" -depth 8 rgba:- | od -An -v -tu1 -w4 | icon_pixels >"$WORK/file-icon.txt"
[ -s "$WORK/window-icon.txt" ] && cmp -s "$WORK/window-icon.txt" "$WORK/file-icon.txt" ||
  fail "the window's icon is not the program's"

# The memo's text, read from outside: the clock page's 32 lines.
control_text Form1 Edit >"$WORK/memo.txt"
line_count=$(awk 'END { print NR }' "$WORK/memo.txt")
[ "$line_count" = 32 ] || fail "the memo holds $line_count lines, not 32"
grep -q '^<html>' "$WORK/memo.txt" || fail "the memo does not start with the clock page"
[ "$(field "$lines" child Edit 12)" = 0 ] || fail "the memo does not show its first line"

# Two clicks: Wine's control navigates but makes no document, so nothing loads, and no box
# comes up. A Tab after each click comes through the same queue of input: once it has taken
# the focus from the button on to the memo, the click before it has landed on the button and
# been handled, and a box it raised would be there, holding the focus itself.
wmctrl -a Form1
for _ in 1 2; do
  click_control Form1 Button
  xdotool key Tab
  expect_focus Edit
  kill -0 "$PROGRAM_PID" || fail "the program ended after a click"
  others=$(other_windows Form1)
  [ -z "$others" ] || fail "a click showed other windows: $others"
done

# Closing the window ends the program, successfully.
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
