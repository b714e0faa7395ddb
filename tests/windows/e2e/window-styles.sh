#!/bin/bash
# The styles of the program's windows as the system keeps them, read from outside: one table,
# each row a style the window manager and the controls act on, of those that Wine keeps as
# the program asks them (its edit control, for one, drops WS_BORDER for a border of its own). The stand-in browser control
# is registered, as it writes down the frame window it is given at its in-place activation.
# Then Close on the program's task-bar button ends it.
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

# The system's numbers for the styles the rows look at.
WS_EX_CLIENTEDGE=0x200 ES_NOHIDESEL=0x100 WS_EX_APPWINDOW=0x40000 WS_EX_TOOLWINDOW=0x80
BS_TYPEMASK=0xf BS_PUSHBUTTON=0x0 BS_OWNERDRAW=0xb

register_standin
log=$WORK/calls.log
start_program HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")"
wait_window Form1 >/dev/null
wait_log '^Activated ' 1 "$log" "the control was not activated in place"
lines=$(styles Form1)
echo "$lines"

# word KIND CLASS N: the Nth word of the first line of that kind (and class, for a child).
word() {
  awk -v kind="$1" -v class="$2" -v n="$3" \
    '$1 == kind && (kind != "child" || $2 == class) { print $n; exit }' <<<"$lines"
}
form=$(word window - 2) form_exstyle=$(word window - 6) owner=$(word window - 8)
owner_exstyle=$(word owner - 6) owner_visible=$(word owner - 8) owner_owner=$(word owner - 10)
owner_title=$(sed -n 's/^owner .* title //p' <<<"$lines")
edit_style=$(word child Edit 5) edit_exstyle=$(word child Edit 7)
button_style=$(word child Button 5)
read -r _ frame frame_info <<<"$(grep '^FrameWindow ' "$log" | tail -n 1)"
for value in form form_exstyle owner edit_style edit_exstyle button_style frame frame_info; do
  [ -n "${!value}" ] || fail "nothing read for $value"
done

# what the row holds | the check
rows=(
  "the memo's edge is sunken|(( edit_exstyle & WS_EX_CLIENTEDGE ))"
  "the memo hides its selection while it has no focus|(( !(edit_style & ES_NOHIDESEL) ))"
  "the button is a push button, not the default one|(( (button_style & BS_TYPEMASK) == BS_PUSHBUTTON || (button_style & BS_TYPEMASK) == BS_OWNERDRAW ))"
  "the form is owned by a window titled with the application's title|[ \"\$owner\" != 0x0 ] && [ \"\$owner_title\" = htmlmemo ]"
  "that window carries the task-bar button: shown, owned by none, no tool window|[ \"\$owner_visible\" = 1 ] && [ \"\$owner_owner\" = 0x0 ] && (( !(owner_exstyle & WS_EX_TOOLWINDOW) ))"
  "the form has no task-bar button of its own|(( !(form_exstyle & WS_EX_APPWINDOW) ))"
  "the control's frame window is the form's|[ \"\$frame\" = \"\$form\" ]"
  "the control's frame information names the form|[ \"\$frame_info\" = \"\$form\" ]"
)
check_rows "the windows' styles are not as the table says" "${rows[@]}"

# Close on the task-bar button closes the form, and the program ends.
: "${TASK_BAR_CLOSE:?TASK_BAR_CLOSE must name task-bar-close.exe}"
wine "$TASK_BAR_CLOSE" htmlmemo || fail "no window carries a task-bar button titled htmlmemo"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after Close on the task-bar button"
echo "PASS"
