#!/bin/bash
# Runs htmlmemo on the current (virtual) display, clicks its button until the memo's page
# shows in the pane, turns the clock on, and saves a screenshot. Used by run.sh when there is
# no display of the user's own.
set -euo pipefail
program=$1
shot=${2:-$PWD/build/htmlmemo-screenshot.png}

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "run: the window did not appear" >&2; exit 1; }
sleep 1
# The first click starts the pane's first navigation; the second loads the page into it.
for _ in 1 2; do
  xdotool mousemove --window "$window" 428 260 click 1
  sleep 1.5
done
# The clock page's "on" switch, then a few ticks.
xdotool mousemove --window "$window" 56 38 click 1
sleep 2.5
mkdir -p "$(dirname "$shot")"
import -window "$window" "$shot"
echo "run: htmlmemo is running on a virtual display; screenshot saved to $shot"
wmctrl -i -c "$window"
wait $pid
