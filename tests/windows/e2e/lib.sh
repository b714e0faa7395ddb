# Shared steps of the end-to-end tests under Wine: they run in a throwaway prefix
# (with-wine.sh) on a virtual display with a window manager (with-xvfb.sh --wm), start the
# Windows program, look at its windows from outside with inspect-window.exe, and drive it with
# xdotool, whose screen is the program's screen under Wine.
#
# PROGRAM names htmlmemo.exe, INSPECT inspect-window.exe and SYSTEM_MESSAGE system-message.exe;
# START_WITH_SHOW, start-with-show.exe, is for the tests of start-up show commands.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"

: "${PROGRAM:?PROGRAM must name htmlmemo.exe}"
: "${INSPECT:?INSPECT must name inspect-window.exe}"
: "${SYSTEM_MESSAGE:?SYSTEM_MESSAGE must name system-message.exe}"
: "${WINEPREFIX:?run under with-wine.sh}"
WORK=$(mktemp -d)
PROGRAM_PID=
trap 'finish' EXIT

finish() {
  local status=$?
  [ "$BASHPID" = "$$" ] || return "$status"
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  if [ "$status" != 0 ]; then
    echo "--- windows ---" >&2
    wmctrl -l >&2 2>/dev/null || true
    if [ -f "$WORK/program.log" ]; then
      echo "--- program output ---" >&2
      tail -n 40 "$WORK/program.log" >&2
    fi
  fi
  rm -rf "$WORK"
  exit "$status"
}

# start_program [VAR=value ...]: starts the program in the background with extra environment.
start_program() {
  env "$@" wine "$PROGRAM" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
}

# register_standin [/u]: registers the stand-in browser control (STANDIN) in the prefix, or
# with /u removes its class. On a loaded machine Wine now and then fails to start regsvr32 at
# all ("ShellExecuteEx failed"), so a failed registration is tried again, three times at most;
# a stand-in that can't be registered still fails the test.
register_standin() {
  local attempt
  : "${STANDIN:?STANDIN must name standin-browser.dll}"
  for attempt in 1 2 3; do
    wine regsvr32 /s "$@" "$(winepath -w "$STANDIN")" && return 0
    echo "register_standin: regsvr32 failed (attempt $attempt)" >&2
  done
  fail "the stand-in could not be registered${1:+ or removed}"
}

# wait_exit [SECONDS]: waits for the program to end and sets EXIT_STATUS to its exit code.
wait_exit() {
  local deadline=$((SECONDS + ${1:-30}))
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end"
    sleep 0.2
  done
  EXIT_STATUS=0
  wait "$PROGRAM_PID" || EXIT_STATUS=$?
  PROGRAM_PID=
}

# inspect TITLE: prints what inspect-window.exe tells about the window and its controls (see
# its source); false when there is no such window. The tool says so itself, so a failure of
# the tool or of Wine fails the test instead of reading as "no window".
inspect() {
  local lines status=0
  lines=$(wine "$INSPECT" "$1" 2>"$WORK/inspect.err" | tr -d '\r') || status=$?
  if [ "$status" = 0 ] && [[ $lines == "window "* ]]; then
    echo "$lines"
  elif [ "$status" = 3 ] && [ "$lines" = "no window" ]; then
    return 1
  else
    fail "inspect-window failed ($status): $lines $(cat "$WORK/inspect.err")"
  fi
}

# styles TITLE: what inspect-window.exe --styles tells about the window: its handle, owner and
# styles and its controls' (see its source). A failure of the tool, or no such window, fails.
styles() {
  local lines status=0
  lines=$(wine "$INSPECT" "$1" --styles 2>"$WORK/inspect.err" | tr -d '\r') || status=$?
  [ "$status" = 0 ] && [[ $lines == "window "* ]] ||
    fail "inspect-window --styles failed ($status): $lines $(cat "$WORK/inspect.err")"
  echo "$lines"
}

# control_text TITLE CLASS: the text of the window's first control of that class that has one,
# byte for byte.
control_text() {
  wine "$INSPECT" "$1" --text "$2" 2>"$WORK/inspect.err" ||
    fail "inspect-window could not read the text of a $2 in '$1': $(cat "$WORK/inspect.err")"
}

# wait_window TITLE [SECONDS]: waits until a window with the title shows; prints its lines.
wait_window() {
  local title=$1 deadline=$((SECONDS + ${2:-60})) lines
  while [ $SECONDS -lt $deadline ]; do
    if lines=$(inspect "$title"); then
      echo "$lines"
      return 0
    fi
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before showing '$title'"
    sleep 0.3
  done
  fail "no window titled '$title'"
}

# focused: the class of the main window's control that has the focus.
focused() {
  awk '$1 == "child" && $10 == 1 { print $2 }' <<<"$(inspect Form1)"
}

# expect_focus CLASS: waits for the focus to arrive at the main window's control of that class.
expect_focus() {
  local deadline=$((SECONDS + 10))
  until [ "$(focused)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "the focus is on '$(focused)', not on $1"
    sleep 0.2
  done
}

# field LINES KIND CLASS N: the Nth word (1-based) of the first line for KIND and CLASS.
field() {
  awk -v kind="$2" -v class="$3" -v n="$4" '$1 == kind && $2 == class { print $n; exit }' <<<"$1"
}

# click_control TITLE CLASS: a mouse click in the middle of the window's first control of
# that class. The pointer goes to the screen's corner first: a synced move to where the
# pointer already is waits for a motion that never comes (some 15 seconds).
click_control() {
  local lines x y width height
  lines=$(inspect "$1")
  x=$(field "$lines" child "$2" 3) y=$(field "$lines" child "$2" 4)
  width=$(field "$lines" child "$2" 5) height=$(field "$lines" child "$2" 6)
  [ -n "$x" ] || fail "no $2 in '$1'"
  xdotool mousemove 0 0 mousemove --sync $((x + width / 2)) $((y + height / 2)) click 1
}

# wait_log PATTERN COUNT FILE WHAT: while the program runs, waits until COUNT lines of FILE
# match PATTERN (grep -E); fails with WHAT, and the file's last lines, when they don't come.
wait_log() {
  local deadline=$((SECONDS + 30)) count
  while count=$(grep -cE -- "$1" "$3" 2>/dev/null) || true; [ "${count:-0}" -lt "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "$4: $(tail -n 5 "$3" 2>/dev/null)"
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$4: the program ended"
    sleep 0.2
  done
}

# error_text HEXCODE: the end of the program's report of an OLE error: the system's text for
# it, with a period, or the program's own words where the system has none (Wine lacks the
# texts of several COM errors).
error_text() {
  local text
  text=$(wine "$SYSTEM_MESSAGE" "$1" 2>"$WORK/system-message.err" | tr -d '\r') ||
    fail "system-message failed: $(cat "$WORK/system-message.err")"
  if [ -n "$text" ]; then
    echo "$text."
  else
    echo "OLE error $1."
  fi
}

# check_layout: the main window's controls in the layout's arrangement (the pane, the memo
# right of it at its top, the button below the memo), and the window's scroll bars showing
# exactly while the controls reach beyond the client area. Sets the window's numbers (left,
# top, width, height, client_x, client_y, client_width, client_height, hbar, vbar) and each
# control's place in the client area and size (OleControlSite_x, Edit_w, ...).
check_layout() {
  lines=$(inspect Form1) || fail "no window Form1"
  echo "$lines"
  read -r _ _ left top width height _ client_x client_y client_width client_height _ hbar _ vbar _ \
    <<<"$(grep '^window' <<<"$lines")"
  local class right=0 bottom=0
  for class in OleControlSite Edit Button; do
    [ -n "$(field "$lines" child $class 3)" ] || fail "no $class in the window"
    eval "${class}_x=$(( $(field "$lines" child $class 3) - client_x ))"
    eval "${class}_y=$(( $(field "$lines" child $class 4) - client_y ))"
    eval "${class}_w=$(field "$lines" child $class 5) ${class}_h=$(field "$lines" child $class 6)"
  done
  # Relative to the pane, which the layout puts at the origin of the scrolled area.
  [ "$Edit_y" = "$OleControlSite_y" ] && [ "$Edit_x" -ge $((OleControlSite_x + OleControlSite_w)) ] ||
    fail "the memo is not right of the pane at its top"
  [ "$Button_y" -ge $((Edit_y + Edit_h)) ] && [ "$Button_x" -ge "$Edit_x" ] &&
    [ $((Button_x + Button_w)) -le $((Edit_x + Edit_w)) ] || fail "the button is not below the memo"
  right=$((Edit_x + Edit_w - OleControlSite_x))
  bottom=$((OleControlSite_y + OleControlSite_h - OleControlSite_y))
  [ "$hbar" = $([ $right -gt "$client_width" ] && echo 1 || echo 0) ] ||
    fail "horizontal bar $hbar with controls $right wide in a client area $client_width wide"
  [ "$vbar" = $([ $bottom -gt "$client_height" ] && echo 1 || echo 0) ] ||
    fail "vertical bar $vbar with controls $bottom high in a client area $client_height high"
}

# other_windows TITLE...: the titles of the top-level windows shown but those named.
other_windows() {
  local titles
  titles=$(wmctrl -l | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, ""); print }')
  for title in "$@"; do
    titles=$(grep -vxF "$title" <<<"$titles" || true)
  done
  echo "$titles" | sed '/^$/d'
}

# check_rows MESSAGE ROW...: each row is "what it checks|a shell condition", evaluated here;
# every row is printed as ok or FAIL, and the test fails with MESSAGE when one did.
check_rows() {
  local message=$1 row what check failed=0
  shift
  for row in "$@"; do
    what=${row%%|*} check=${row#*|}
    if eval "$check"; then
      echo "ok: $what"
    else
      echo "FAIL: $what ($check)" >&2
      failed=1
    fi
  done
  [ "$failed" = 0 ] || fail "$message"
}
