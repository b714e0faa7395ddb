#!/bin/bash
# A download asks where to save it: a click on an <a download> link of the page typed into the
# text box opens the save dialog, offering the link's name in the user's download folder. A
# path typed into the dialog and Enter save the bytes there; a second download answered with
# Escape writes nothing. Standard error says which, a line each, and when the program has
# ended nothing else is left in home, the XDG folders, the runtime folder or /tmp.
source "$(dirname "$0")/lib.sh"

readonly NAME=$(basename "$PROGRAM")
readonly PAYLOAD="htmlmemo e2e download 5d2a"
# The link covers the pane, so a click anywhere on it is a click on the link.
readonly PAGE="<body style='margin:0'><a download='e2e-file.txt' \
href='data:text/plain,${PAYLOAD// /%20}' \
style='display:block;width:300px;height:345px;background:#00ff00'>save</a>"

root="$WORK/user"
user_folders "$root" named
home="$root/home"
mkdir "$home/Downloads" "$home/config"
echo 'XDG_DOWNLOAD_DIR="$HOME/Downloads"' >"$home/config/user-dirs.dirs"
# What the run may leave: what is there now, and the file the user chooses.
chosen="$root/chosen/saved copy.txt"
mkdir "$root/chosen"
before=$(find "$root" -mindepth 1 | sort)

# logged LINE: true once the program has written the line to its standard error.
logged() {
  grep -qxF "$1" "$WORK/program.log"
}

# save_dialog: the id of the save dialog, once it shows.
save_dialog() {
  local dialog
  dialog=$(find_window "Save Download" 20)
  within 10 viewable "$dialog" || fail "the save dialog never showed"
  echo "$dialog"
}

touch "$WORK/started"
start_program "${USER_FOLDERS[@]}"
pid=$PROGRAM_PID
window=$(find_window Form1)
until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
  fail "the page never showed in the pane"

click "$window" $MEMO_X $MEMO_Y
xdotool key ctrl+a Delete
xdotool type --delay 5 "$PAGE"
click "$window" $BUTTON_X $BUTTON_Y
green=$(pane_colour_share "$window" "#00ff00" 0.5 40)
below 0.5 "$green" || fail "the page with the link did not show (green share $green)"

# Save: the offered name is selected in the dialog's name field, and a whole path typed over
# it names the folder as well.
click "$window" 150 150
dialog=$(save_dialog)
activate_window "$dialog"
xdotool key ctrl+a
xdotool type --delay 5 "$chosen"
xdotool key Return
line="$NAME: download \"e2e-file.txt\" saved to $chosen"
within 30 logged "$line" || fail "no line '$line' on standard error"
[ "$(cat "$chosen")" = "$PAYLOAD" ] || fail "the saved file holds '$(cat "$chosen")'"
within 10 bash -c "! xdotool search --name '^Save Download\$' >/dev/null 2>&1" ||
  fail "the save dialog stayed after Save"

# Cancel: Escape closes the dialog, and nothing is written.
click "$window" 150 150
dialog=$(save_dialog)
activate_window "$dialog"
xdotool key Escape
line="$NAME: download \"e2e-file.txt\" cancelled"
within 30 logged "$line" || fail "no line '$line' on standard error"
within 10 bash -c "! xdotool search --name '^Save Download\$' >/dev/null 2>&1" ||
  fail "the save dialog stayed after Escape"
[ "$(grep -c "^$NAME: download " "$WORK/program.log")" = 2 ] ||
  fail "not one line for each of the two downloads"

wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"

after=$(find "$root" -mindepth 1 | sort)
expected=$(printf '%s\n%s\n' "$before" "$chosen" | sort)
[ "$after" = "$expected" ] ||
  fail "the run left more than the saved file:"$'\n'"$(diff <(echo "$expected") <(echo "$after"))"
# Nothing of the download and nothing named after the program's process in /tmp.
left=$(find /tmp -maxdepth 3 -type f -newer "$WORK/started" -size -1024k -not -path "$WORK/*" \
  -exec grep -lsF "$PAYLOAD" {} + 2>/dev/null || true)
[ -z "$left" ] || fail "the download's bytes are in /tmp:"$'\n'"$left"
left=$(find /tmp -maxdepth 2 -regextype egrep -regex ".*[^0-9]$pid([^0-9][^/]*)?" \
  2>"$WORK/find.err") ||
  ! grep -v 'No such file or directory' "$WORK/find.err" >&2 ||
  fail "find could not look through /tmp"
[ -z "$left" ] || fail "left in /tmp:"$'\n'"$left"
echo "PASS"
