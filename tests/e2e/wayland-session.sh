#!/bin/bash
# On a Wayland session the program goes through the session's X server, where it can place its
# window at its stored place; only where there is no X server does it talk Wayland itself.
# Run on the virtual X display with its window manager, and on a headless Weston compositor
# with its X server (XWayland) of its own.
source "$(dirname "$0")/lib.sh"

# The toolkit looks for Wayland displays only where a session has its runtime directory.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A Wayland display that never answers: a program that turned to it would wait there for ever.
perl -MIO::Socket::UNIX -e '
  my $socket = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0], Listen => 4)
    or die "listen: $!";
  sleep 1 while kill 0, $ARGV[1];' "$XDG_RUNTIME_DIR/wayland-silent" $$ &
HELPER_PIDS+=($!)
holds 10 test -S "$XDG_RUNTIME_DIR/wayland-silent" || fail "the silent Wayland display did not start"

start_program WAYLAND_DISPLAY=wayland-silent
window=$(find_window Form1)
holds 30 at_stored_place "$window" ||
  fail "beside a Wayland display: not at the stored place: $(describe_window "$window")"
wmctrl -i -c "$window"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "beside a Wayland display: exit code $EXIT_STATUS"
echo "beside a silent Wayland display: on the X display, at the stored place"

# A live compositor: Weston without a screen, with its X server.
weston --backend=headless-backend.so --socket=wayland-htmlmemo --xwayland --idle-time=0 \
  --width=1280 --height=1024 >"$WORK/weston.log" 2>&1 &
HELPER_PIDS+=($!)
xwayland_display() {
  sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log"
}
xwayland_listening() {
  [ -n "$(xwayland_display)" ]
}
holds 30 xwayland_listening || { cat "$WORK/weston.log" >&2; fail "Weston did not start"; }
XWAYLAND=$(xwayland_display)

# Both displays: an X11 window on XWayland, and no toplevel of the program's own on Wayland.
start_program DISPLAY="$XWAYLAND" WAYLAND_DISPLAY=wayland-htmlmemo WAYLAND_DEBUG=1
window=$(DISPLAY=$XWAYLAND find_window Form1)
[[ $(DISPLAY=$XWAYLAND xprop -id "$window" WM_CLASS) == *'"htmlmemo"'* ]] ||
  fail "with Weston and XWayland: Form1 on the X display is not the program's"
if has_line 'set_title\("Form1"\)' "$WORK/program.log"; then
  fail "with Weston and XWayland: the program made a Wayland toplevel"
fi
# Weston's window manager offers no close request from outside.
kill "$PROGRAM_PID"
wait_exit
echo "with Weston and XWayland: an X11 window"

# Only Wayland: the program still comes up, as a Wayland toplevel.
start_program -u DISPLAY WAYLAND_DISPLAY=wayland-htmlmemo WAYLAND_DEBUG=1
holds 60 grep -Eq 'xdg_toplevel[@#][0-9]+\.set_title\("Form1"\)' "$WORK/program.log" ||
  fail "with Weston alone: no Wayland toplevel Form1"
kill "$PROGRAM_PID"
wait_exit
echo "with Weston alone: a Wayland window"
echo "PASS"
