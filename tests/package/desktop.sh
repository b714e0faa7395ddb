# The steps by which the package test drives the installed program in its throwaway root, on
# the virtual display that with-xvfb.sh provides (with a window manager): it finds the window,
# clicks and types with xdotool, closes it with wmctrl, and looks at it through screenshots.
# The end-to-end suite (tests/e2e) drives the built program through its own driver instead;
# this stays shell because the program runs inside the root that this script makes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

: "${PROGRAM:?PROGRAM must name the htmlmemo executable}"
WORK=$(mktemp -d)
PROGRAM_PID=
# Processes a test starts beside the program (a display server, say), ended with it.
HELPER_PIDS=()
trap 'finish' EXIT

finish() {
  local status=$?
  # Command substitutions run in subshells that may inherit this trap; only the test's own
  # shell cleans up.
  [ "$BASHPID" = "$$" ] || return "$status"
  if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  local pid
  for pid in "${HELPER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  if [ "$status" != 0 ] && [ -f "$WORK/program.log" ]; then
    echo "--- program output ---" >&2
    tail -n 40 "$WORK/program.log" >&2
  fi
  rm -rf "$WORK"
  exit "$status"
}

# wait_exit [SECONDS]: waits for the program to end and sets EXIT_STATUS to its exit code.
# (Not for use inside $(...): only this shell can wait for its child.)
# program_ended: true once the program's process has ended (a zombie until it is waited for).
program_ended() {
  ! kill -0 "$PROGRAM_PID" 2>/dev/null || [[ $(ps -o stat= -p "$PROGRAM_PID") == *Z* ]]
}

wait_exit() {
  local deadline=$((SECONDS + ${1:-30}))
  while ! program_ended; do
    if [ $SECONDS -ge $deadline ]; then
      describe_stuck_program >&2
      fail "the program did not end"
    fi
    sleep 0.1
  done
  EXIT_STATUS=0
  wait "$PROGRAM_PID" || EXIT_STATUS=$?
  PROGRAM_PID=
}

# What a program that won't end is doing: its windows, and where each of its threads waits.
describe_stuck_program() {
  echo "--- windows ---"
  wmctrl -l -p 2>/dev/null || true
  echo "--- threads of $PROGRAM_PID: name, state, kernel wait ---"
  local task
  for task in /proc/"$PROGRAM_PID"/task/*; do
    echo "$(cat "$task/comm" 2>/dev/null) $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
      "$(cat "$task/wchan" 2>/dev/null)"
  done
  if command -v gdb >/dev/null; then
    echo "--- main thread ---"
    gdb -p "$PROGRAM_PID" -batch -ex bt 2>/dev/null | grep '^#' || true
  fi
}

# window_titled TITLE: prints the id of a window whose title is exactly TITLE (xdotool matches
# case-insensitively and by substring, so each is checked again); false when there is none, and
# a failure of the test when the X server can't be asked.
window_titled() {
  local title=$1 ids status id
  # xdotool answers 1 both for "none found" and for its own failures, which say why on stderr.
  # A window that goes away while xdotool walks the tree fails a search now and then, so a
  # search is tried again a few times before its failure fails the test.
  for _ in 1 2 3 4 5; do
    status=0
    ids=$(xdotool search --name "^${title}\$" 2>"$WORK/xdotool.err") || status=$?
    [ "$status" != 0 ] && [ -s "$WORK/xdotool.err" ] || break
  done
  [ "$status" = 0 ] || [ ! -s "$WORK/xdotool.err" ] ||
    fail "xdotool could not search the windows: $(cat "$WORK/xdotool.err")"
  for id in $ids; do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$title" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# find_window TITLE [SECONDS]: prints the id of the window whose title is exactly TITLE, once
# there is one.
find_window() {
  local title=$1 deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    window_titled "$title" && return 0
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended before showing '$title'"
    sleep 0.1
  done
  fail "no window titled '$title'"
}

# viewable ID: whether the window is mapped and all its ancestors are; a window xwininfo can't
# look at fails the test, rather than reading as one not shown.
viewable() {
  local info
  info=$(xwininfo -id "$1" 2>&1) || fail "xwininfo could not look at window $1: $info"
  [[ $info == *IsViewable* ]]
}

# screenshot ID FILE: the window's client area as a PNG; a failed screenshot fails the test, so
# that no earlier one is looked at in its place.
screenshot() {
  rm -f "$2"
  # The toolkit names a window before it maps it, so a window just found may not show yet.
  within 10 viewable "$1" || fail "window $1 never showed for a screenshot"
  import -window "$1" "$2" 2>"$WORK/import.err" ||
    fail "no screenshot of window $1: $(cat "$WORK/import.err")"
}

# click ID X Y: a left click at client coordinates of the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# region_of WINDOW_SHOT CROP OUT: cuts the region (WxH+X+Y, in client coordinates) out of a
# window screenshot.
region_of() {
  convert "$1" -crop "$2" +repage "$3" || fail "could not cut $2 out of $1"
}

# white_share FILE: the share of (nearly) white pixels in an image, 0 to 1.
white_share() {
  measured convert "$1" -colorspace Gray -threshold 97% -format "%[fx:mean]" info:
}

# Where the window's controls are at 96 pixels per inch, in client coordinates: the pane, the
# middle of the button, and a point inside the memo.
readonly PANE=300x345+0+0
readonly BUTTON_X=428 BUTTON_Y=260
readonly MEMO_X=416 MEMO_Y=88
# The clock page as the pane draws it there: the inside of the text field and the field with
# its border, and the Chinese labels of the two switches.
readonly CLOCK_FIELD_TEXT=150x12+12+12 CLOCK_FIELD_BOX=180x24+4+4
readonly CLOCK_LABEL_OFF=16x16+28+30 CLOCK_LABEL_ON=16x16+70+30

# white_share_of SHOT REGION: the white share of a region of a window screenshot.
white_share_of() {
  region_of "$1" "$2" "$WORK/region.png"
  white_share "$WORK/region.png"
}

# clock_page_drawn SHOT: true when the window screenshot shows the clock page in the pane: a
# white page with the empty text field in its border and both switches' labels drawn. An error
# page, or any other page, draws none of these where they are.
clock_page_drawn() {
  below 0.9 "$(white_share_of "$1" $PANE)" &&
    ! below "$(white_share_of "$1" $CLOCK_FIELD_TEXT)" 0.999 &&
    below "$(white_share_of "$1" $CLOCK_FIELD_BOX)" 0.99 &&
    below "$(white_share_of "$1" $CLOCK_LABEL_OFF)" 0.9 &&
    below 0.2 "$(white_share_of "$1" $CLOCK_LABEL_OFF)" &&
    below "$(white_share_of "$1" $CLOCK_LABEL_ON)" 0.9 &&
    below 0.2 "$(white_share_of "$1" $CLOCK_LABEL_ON)"
}

# keep_screenshot FILE NAME: copies a screenshot to E2E_SCREENSHOTS, when that is set.
keep_screenshot() {
  if [ -n "${E2E_SCREENSHOTS:-}" ]; then
    mkdir -p "$E2E_SCREENSHOTS"
    cp "$1" "$E2E_SCREENSHOTS/$2"
  fi
}

# within SECONDS COMMAND...: looks every tenth of a second until the command succeeds; false when
# it still fails after SECONDS.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
