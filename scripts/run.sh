#!/bin/bash
# Sets up what building and running htmlmemo need, builds the program alone (no tests) and
# starts it. Without a display it says so and shows the program on a virtual display instead,
# saving a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh run
scripts/build.sh program
program=build/program/src/htmlmemo

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi

echo "run: no display is available (DISPLAY is unset or unreachable)."
echo "run: starting htmlmemo on a virtual display instead and saving a screenshot."
exec tests/support/with-xvfb.sh --wm -- scripts/show-on-virtual-display.sh "$program"
