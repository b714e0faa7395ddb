#!/bin/bash
# Runs a command on a virtual X display of its own, optionally with a window manager, and
# takes the display down afterwards. Each run picks a free display number, so runs can
# overlap and never reuse a display that is still going away.
#
# --dpi N sets the desktop's pixels per inch the way a desktop does, as the Xft.dpi X
# resource, which the toolkit reads; the server's own screen size follows at the same N.
# Without it, no resource is set, as on a desktop that sets none (the toolkit then takes 96).
#
# usage: with-xvfb.sh [--dpi N] [--wm] [--size WxH] -- command [args...]
set -euo pipefail

dpi=
wm=0
size=1280x1024
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi) dpi=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "with-xvfb: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "with-xvfb: no command given" >&2; exit 2; }

work_dir=$(mktemp -d)
xvfb_pid=
wm_pid=

# ended_within SECONDS PID: waits until the process has ended and is reaped, or the time is up;
# true when it has ended. A timer of its own bounds the wait, which wait -n ends at the first
# of the two to finish.
ended_within() {
  local timer
  sleep "$1" &
  timer=$!
  wait -n "$2" "$timer" 2>/dev/null || true
  kill "$timer" 2>/dev/null || true
  wait "$timer" 2>/dev/null || true
  ! kill -0 "$2" 2>/dev/null
}
# stop PID: ends the process, and waits for it a short grace at most: an X server or window
# manager that does not end on SIGTERM (seen on a loaded machine, which left a finished test
# waiting here for nine minutes) is killed, and a process that ignores even that is left to
# the system rather than waited for without bound.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  ended_within 3 "$pid" && return 0
  kill -KILL "$pid" 2>/dev/null || true
  ended_within 3 "$pid" || echo "with-xvfb: process $pid did not end even when killed" >&2
}
cleanup() {
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$work_dir"
}
trap cleanup EXIT

# On a loaded machine a server now and then fails to start, or starts without ever giving its
# display number; each start gets a bounded wait, and a server that failed three times fails
# the run with its log. The server writes its number into a plain file, read once it holds a
# whole line: with a pipe in its place, a failed start under heavy load now and then came back
# before the server's log had been made.
number=
for attempt in 1 2 3; do
  : >"$work_dir/display"
  # -noreset: the server would otherwise reset, and forget the resources, whenever its last
  # client (xrdb, below) disconnects.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "${dpi:-96}" -noreset -nolisten tcp \
    >"$work_dir/xvfb.log" 2>&1 3>"$work_dir/display" &
  xvfb_pid=$!
  for _ in $(seq 1 600); do
    if read -r number <"$work_dir/display" && [[ $number =~ ^[0-9]+$ ]]; then
      break 2
    fi
    number=
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  number=
  echo "with-xvfb: Xvfb did not start (attempt $attempt):" >&2
  stop "$xvfb_pid"
  xvfb_pid=
  cat "$work_dir/xvfb.log" >&2 || true
done
[ -n "$number" ] || exit 1
export DISPLAY=":$number"
# No session bus here; keep the toolkit from looking for one or for accessibility services.
export NO_AT_BRIDGE=1
export GTK_A11Y=none

if [ -n "$dpi" ]; then
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge ||
    { echo "with-xvfb: could not set Xft.dpi (xrdb, package x11-xserver-utils)" >&2; exit 1; }
fi

# The window manager owns the screen once _NET_SUPPORTING_WM_CHECK is set on the root.
wm_announced() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

if [ "$wm" = 1 ]; then
  # On a busy machine the window manager now and then ends before it owns the screen; it
  # gets a second start, and a failure says why.
  for attempt in 1 2; do
    openbox --sm-disable >"$work_dir/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 200); do
      wm_announced && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    wm_announced && break
    echo "with-xvfb: the window manager did not start (attempt $attempt):" >&2
    cat "$work_dir/wm.log" >&2 || true
    stop "$wm_pid"
    wm_pid=
  done
fi

set +e
"$@"
status=$?
exit "$status"
