#!/bin/bash
# What the program's site tells the browser control of itself, as the stand-in control asks it
# when it is given the site: one table. The page is drawn at the desktop's scale (the host is
# aware of the desktop's pixels per inch); everything else stays the control's own: its 3-D
# border, its context menu and its script-error box.
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

# The system's numbers.
DOCHOSTUIFLAG_NO3DBORDER=0x4 DOCHOSTUIFLAG_DPI_AWARE=0x40000000 S_OK=0x0 S_FALSE=0x1

register_standin
log=$WORK/calls.log
start_program HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")"
wait_window Form1 >/dev/null
wait_log '^Activated ' 1 "$log" "the control was not activated in place"
cat "$log"
read -r _ answered flags double_click <<<"$(grep '^HostInfo ' "$log" | head -n 1)"
read -r _ menu <<<"$(grep '^ShowContextMenu ' "$log" | head -n 1)"
read -r _ commands <<<"$(grep '^CommandTarget ' "$log" | head -n 1)"
[ -n "$answered" ] && [ -n "$commands" ] || fail "the stand-in did not ask its host"

# what the row holds | the check
rows=(
  "the site answers for the host's UI|[ \"\$answered\" = \$S_OK ]"
  "the page is drawn at the desktop's scale|(( flags & DOCHOSTUIFLAG_DPI_AWARE ))"
  "the control keeps its 3-D border|(( !(flags & DOCHOSTUIFLAG_NO3DBORDER) ))"
  "a double click does what the control does with it|[ \"\$double_click\" = 0 ]"
  "the control shows its own context menu|[ \"\$menu\" = \$S_FALSE ]"
  "the control shows its own script-error box: the site takes no commands|[ \"\$commands\" = none ]"
)
check_rows "the host does not tell the control what the table says" "${rows[@]}"

wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
