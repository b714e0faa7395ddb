# Shared steps of the end-to-end tests: they start the built program on the virtual display
# that with-xvfb.sh provides (with a window manager), drive it with xdotool and wmctrl, and
# look at it through screenshots. Sourced by each test; PROGRAM names the executable.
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

# start_program [VAR=value ...]: starts the program in the background with extra environment.
start_program() {
  env "$@" COM_TRACE_FILE="$WORK/com-trace" "$PROGRAM" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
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

# frame_geometry ID: prints "x y width height" of the window's frame as the window manager
# placed it (xdotool's own geometry counts the frame twice, so xwininfo gives the position).
frame_geometry() {
  local id=$1 left right top bottom x y width height
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS |
    sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \2 \3 \4/p')
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# at_stored_place ID: true when the window is shown at its stored place and size, neither
# maximised nor minimised. Each part reads the whole answer before matching it: grep -q would
# leave the pipe early, which pipefail counts as a failure.
at_stored_place() {
  local state x y width height
  state=$(xprop -id "$1" _NET_WM_STATE)
  [[ $state != *MAXIMIZED* && $state != *HIDDEN* && $state != *FULLSCREEN* ]] || return 1
  [[ $(xprop -id "$1" WM_STATE) == *Normal* ]] || return 1
  [[ $(xwininfo -id "$1") == *IsViewable* ]] || return 1
  read -r x y width height < <(frame_geometry "$1")
  [ "$x $y $width $height" = "192 107 544 375" ]
}

# describe_window ID: the window's frame and states, for a failure message.
describe_window() {
  echo "frame $(frame_geometry "$1"), $(xprop -id "$1" _NET_WM_STATE)," \
    "$(xprop -id "$1" WM_STATE | grep state:)," \
    "$(xwininfo -id "$1" | grep 'Map State')"
}

# user_folders ROOT MODE: makes ROOT/home and ROOT/tmp, and sets USER_FOLDERS to the environment
# that gives the program those as its home and temporary folder. MODE "defaults" leaves the XDG
# folders unset, so they lie under HOME and the runtime folder is the cache folder; "named"
# names each of them, the runtime folder ROOT/runtime (made, 0700) and the others under home.
user_folders() {
  local root=$1 mode=$2
  mkdir -p "$root/home" "$root/tmp"
  USER_FOLDERS=(-u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR
                HOME="$root/home" TMPDIR="$root/tmp")
  if [ "$mode" = named ]; then
    mkdir -m 700 "$root/runtime"
    USER_FOLDERS+=(XDG_RUNTIME_DIR="$root/runtime" XDG_CACHE_HOME="$root/home/cache"
                   XDG_DATA_HOME="$root/home/data" XDG_CONFIG_HOME="$root/home/config")
  fi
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

# activate_window ID: gives the window the focus, as a click on it would, and fails the test
# when it never gets it. Keys go to the window that has the focus; on a busy machine the window
# manager may take a while to hand it over.
activate_window() {
  for _ in $(seq 1 50); do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the window never got the focus"
}

# click ID X Y: a left click at client coordinates of the window.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# copy_message_box ID FILE: saves the caption and text of a message box, copied the way the
# system's message boxes copy themselves on Ctrl+C.
copy_message_box() {
  local id=$1 file=$2
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  for _ in $(seq 1 20); do
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    xdotool key ctrl+c
    sleep 0.2
    if xclip -selection clipboard -o >"$file" 2>/dev/null && [ -s "$file" ]; then
      return 0
    fi
  done
  fail "nothing was copied from the message box"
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

# colour_share FILE COLOUR: the share of pixels close to the colour, 0 to 1.
colour_share() {
  measured convert "$1" -fuzz 15% -fill black +opaque "$2" -fill white -opaque "$2" \
    -colorspace Gray -format "%[fx:mean]" info:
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

# until_page_shows WINDOW COMMAND...: runs COMMAND (a click on the button, a key) until the
# pane shows the clock page, looking for it after each press, and leaves the last screenshot
# in $WORK/window.png; false when the page never comes. The first press only starts the pane's
# first navigation; pressing on until the page shows is what a user does.
until_page_shows() {
  local window=$1 deadline
  shift
  for _ in $(seq 1 20); do
    "$@"
    deadline=$((SECONDS + 3))
    while [ $SECONDS -lt $deadline ]; do
      screenshot "$window" "$WORK/window.png"
      clock_page_drawn "$WORK/window.png" && return 0
      sleep 0.2
    done
  done
  return 1
}

# pane_colour_share WINDOW COLOUR MINIMUM TRIES: looks at the pane at $PANE every half second
# until the colour covers more than MINIMUM of it, at most TRIES times, and prints the share
# last seen; the last screenshot stays in $WORK/window.png.
pane_colour_share() {
  local share=0
  for _ in $(seq 1 "$4"); do
    screenshot "$1" "$WORK/window.png"
    region_of "$WORK/window.png" $PANE "$WORK/pane.png"
    share=$(colour_share "$WORK/pane.png" "$2")
    below "$3" "$share" && break
    sleep 0.5
  done
  echo "$share"
}

# keep_screenshot FILE NAME: copies a screenshot to E2E_SCREENSHOTS, when that is set.
keep_screenshot() {
  if [ -n "${E2E_SCREENSHOTS:-}" ]; then
    mkdir -p "$E2E_SCREENSHOTS"
    cp "$1" "$E2E_SCREENSHOTS/$2"
  fi
}

# holds SECONDS COMMAND...: waits until the command succeeds five times in a row, a tenth of a
# second apart, for at most SECONDS. A window manager may map a window before it applies the
# state the window asked for, so one success alone may not last.
holds() {
  local deadline=$((SECONDS + $1)) streak=0
  shift
  while [ $SECONDS -lt $deadline ]; do
    if "$@"; then
      streak=$((streak + 1))
      [ $streak -ge 5 ] && return 0
    else
      streak=0
    fi
    sleep 0.1
  done
  return 1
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
