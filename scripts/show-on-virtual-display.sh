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

# not_white REGION LIMIT: true when less than LIMIT of the region of the window is (nearly)
# white.
not_white() {
  import -window "$window" "$work/window.png" &&
    convert "$work/window.png" -crop "$1" +repage "$work/region.png" || return 1
  local share
  share=$(convert "$work/region.png" -colorspace Gray -threshold 97% -format "%[fx:mean]" info:)
  awk -v share="$share" -v limit="$2" 'BEGIN { exit !(share < limit) }'
}

within 60 window_shown || fail "the window did not appear"
# The first click only starts the pane's first navigation, so the button is clicked again
# until the page shows, as a user would.
shown=0
for _ in $(seq 1 20); do
  xdotool mousemove --window "$window" $BUTTON_X $BUTTON_Y click 1
  if within 2 not_white $PANE 0.995; then
    shown=1
    break
  fi
done
[ "$shown" = 1 ] || fail "the page did not show in the pane"
# The clock page's "on" switch; its field shows the time a second later.
xdotool mousemove --window "$window" $ON_X $ON_Y click 1
within 10 not_white $FIELD 0.999 || fail "the clock did not start"
mkdir -p "$(dirname "$shot")"
cp "$work/window.png" "$shot"
echo "run: htmlmemo is running on a virtual display; screenshot saved to $shot"
wmctrl -i -c "$window"
wait $pid
