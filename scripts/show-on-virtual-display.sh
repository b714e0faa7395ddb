#!/bin/bash
# Runs htmlmemo on the current (virtual) display, clicks its button until the memo's page
# shows in the pane, turns the clock on, and saves a screenshot once the clock shows the time.
# Used by run.sh when there is no display of the user's own.
set -euo pipefail
program=$1
shot=${2:-$PWD/build/htmlmemo-screenshot.png}

readonly PANE=300x345+0+0      # the browser pane, in the window's client coordinates
readonly FIELD=150x12+12+12    # inside the clock page's text field
readonly BUTTON_X=428 BUTTON_Y=260
readonly ON_X=56 ON_Y=38

work=$(mktemp -d)
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "run: $*" >&2
  exit 1
}

# within SECONDS COMMAND...: tries the command every tenth of a second until it succeeds;
# false when it still fails after SECONDS. The program ending on the way fails at once.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || fail "htmlmemo ended early"
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

window_shown() {
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ] &&
    [[ $(xwininfo -id "$window") == *IsViewable* ]]
}

# look: a screenshot of the window, and the shares of (nearly) white pixels, 0 to 1, in the
# pane (pane_white) and in the clock's field (field_white).
look() {
  pane_white=0 field_white=0
  import -window "$window" "$work/window.png" || return 1
  pane_white=$(white_share "$work/window.png" $PANE)
  field_white=$(white_share "$work/window.png" $FIELD)
}

white_share() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 97% -format "%[fx:mean]" info:
}

# between LOW HIGH NUMBER: true when LOW < NUMBER < HIGH.
between() {
  awk -v low="$1" -v high="$2" -v n="$3" 'BEGIN { exit !(low < n && n < high) }'
}

# The clock page is white but for its field and switches; the pane before it is either white
# (no document, or about:blank) or the window's grey (the engine has drawn nothing yet).
page_shown() {
  look && between 0.9 0.995 "$pane_white"
}

# The page's clock shows the time in its field, which is then no longer all white.
clock_shown() {
  page_shown && between -1 0.999 "$field_white"
}

within 60 window_shown || fail "the window did not appear"
# The first click only starts the pane's first navigation, so the button is clicked again
# until the page shows, as a user would; then the page's "on" switch starts the clock, whose
# field shows the time a second later. A busy machine may lose a click: the steps are tried
# again until the clock shows.
deadline=$((SECONDS + 120))
until clock_shown; do
  [ $SECONDS -lt $deadline ] || fail "the clock did not start on the page"
  xdotool mousemove --window "$window" $BUTTON_X $BUTTON_Y click 1
  within 3 page_shown || continue
  xdotool mousemove --window "$window" $ON_X $ON_Y click 1
  within 5 clock_shown || true
done
mkdir -p "$(dirname "$shot")"
cp "$work/window.png" "$shot"
echo "run: htmlmemo is running on a virtual display; screenshot saved to $shot"
wmctrl -i -c "$window"
wait $pid
