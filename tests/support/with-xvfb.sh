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

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
# -noreset: the server would otherwise reset, and forget the resources, whenever its last
# client (xrdb, below) disconnects.
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "${dpi:-96}" -noreset -nolisten tcp \
  3>"$fifo_dir/display" >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$fifo_dir"
}
trap cleanup EXIT

if ! read -r -t 30 number <"$fifo_dir/display"; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  exit 1
fi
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
    openbox --sm-disable >"$fifo_dir/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 200); do
      wm_announced && break
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.05
    done
    wm_announced && break
    echo "with-xvfb: the window manager did not start (attempt $attempt):" >&2
    cat "$fifo_dir/wm.log" >&2
    kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    wm_pid=
  done
fi

set +e
"$@"
status=$?
exit "$status"
