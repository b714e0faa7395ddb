#!/bin/bash
# The signals that ask a process to end, SIGTERM (a session's end, `kill`), SIGINT (Ctrl+C in
# a terminal, to the whole foreground process group) and SIGHUP (a closed terminal), end the
# program as its close box does: exit code 0, or 1 when start-up had failed; no COM object
# alive when OLE is left; and nothing of the run left in the user's home, cache, data,
# configuration, runtime or temporary folders. Each row runs with folders of its own.
#
# usage: signals.sh [ROW...]    (the rows named, or all)
source "$(dirname "$0")/lib.sh"
readonly ROWS=" $* "

readonly ON_X=58 ON_Y=38

# start_in_own_group FOLDERS IGNORED [VAR=value ...]: starts the program as a terminal starts
# a job, in a process group of its own and with the default actions of SIGINT, SIGHUP and
# SIGTERM (a script's background job would ignore SIGINT) but for IGNORED ("-" for none), which
# it ignores as nohup ignores SIGHUP. It gets a home, XDG folders and temporary folder of its
# own under $WORK/row: FOLDERS "defaults" leaves the XDG folders unset, so they lie under HOME
# and the engine's sandbox folder goes to the cache folder; "named" names each of them.
start_in_own_group() {
  local folders=$1 ignored=$2 signal actions=()
  shift 2
  for signal in INT HUP TERM; do
    if [ "$signal" = "$ignored" ]; then
      actions+=(--ignore-signal="$signal")
    else
      actions+=(--default-signal="$signal")
    fi
  done
  rm -rf "$WORK/row" "$WORK/com-trace"
  user_folders "$WORK/row" "$folders"
  # setsid execs the program in place (a background job leads no group), so the pid is the
  # program's and the group is its own.
  setsid env "${actions[@]}" "${USER_FOLDERS[@]}" "$@" COM_TRACE_FILE="$WORK/com-trace" \
    "$PROGRAM" >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
}

# catches SIGNAL: true once the program has set a handler for the signal. Until the process is
# the program it may still be this shell's fork, which catches SIGTERM for the EXIT trap.
catches() {
  local mask
  [ "$(readlink "/proc/$PROGRAM_PID/exe" 2>/dev/null)" = "$(readlink -f "$PROGRAM")" ] || return 1
  mask=$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$PROGRAM_PID/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( 0x$mask & (1 << ($(kill -l "$1") - 1)) ))
}

# The sandbox folders of the engine's processes while the program runs: proof that the
# "nothing left" check below has something to find. Empty where the system offers the sandbox
# no working bubblewrap.
sandbox_folders() {
  find "$WORK/row" -path '*/.flatpak/webkit-*' -maxdepth 4 2>/dev/null || true
}

page_shown() {
  window=$(find_window Form1)
  until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y || fail "$row: no page in the pane"
  sandbox_while_running=$(sandbox_folders)
}

field_filled() {
  # A screenshot of a window that is gone would wait for a window to be picked with the mouse.
  kill -0 "$PROGRAM_PID" 2>/dev/null && xwininfo -id "$window" >/dev/null 2>&1 ||
    fail "$row: the program or its window went"
  screenshot "$window" "$WORK/window.png"
  region_of "$WORK/window.png" $CLOCK_FIELD_TEXT "$WORK/field.png"
  below "$(white_share "$WORK/field.png")" 0.999
}

# ends_as_closed EXIT_CODE: the program ended with the exit code, left OLE once with no COM
# object alive, and left nothing in the row's folders nor, under its pid, in /tmp.
ends_as_closed() {
  local pid=$PROGRAM_PID
  wait_exit 60
  [ "$EXIT_STATUS" = "$1" ] || fail "$row: exit code $EXIT_STATUS, not $1"
  [ -f "$WORK/com-trace" ] || fail "$row: no OLE trace"
  [ "$(grep -c OleUninitialize "$WORK/com-trace")" = 1 ] || fail "$row: OLE was not left once"
  [ "$(grep OleUninitialize "$WORK/com-trace")" = "OleUninitialize live-objects=0" ] ||
    fail "$row: COM objects still alive when OLE was left: $(grep OleUninitialize "$WORK/com-trace")"
  local left
  left=$(find "$WORK/row" -mindepth 1 ! -path "$WORK/row/home" ! -path "$WORK/row/tmp" \
    ! -path "$WORK/row/runtime")
  [ -z "$left" ] || fail "$row: files left behind:"$'\n'"$left"
  left=$(find /tmp -maxdepth 2 -regextype egrep -regex ".*[^0-9]$pid([^0-9][^/]*)?" 2>/dev/null ||
    true)
  [ -z "$left" ] || fail "$row: left in /tmp:"$'\n'"$left"
}

# row NAME FOLDERS SIGNAL TARGET WHEN EXIT_CODE
#   TARGET  process: the program alone, as `kill` or a session's end sends it;
#           group: its whole process group, the engine's processes with it, as a terminal does
#   WHEN    page: with a page in the pane (the engine's processes running);
#           repeated: as page, and the signal again every tenth of a second until it ends;
#           starting: as soon as the program catches the signal, before its window shows;
#           startup-error: while the start-up error report is up
row() {
  row=$1
  [ "$ROWS" = "  " ] || [[ $ROWS == *" $row "* ]] || return 0
  local folders=$2 signal=$3 target=$4 when=$5 code=$6 environment=()
  [ "$when" = startup-error ] && environment+=(COM_UNREGISTERED_CLASSES='*')
  start_in_own_group "$folders" - "${environment[@]}"
  local to=$PROGRAM_PID
  [ "$target" = group ] && to=-$PROGRAM_PID
  case $when in
    page|repeated) page_shown ;;
    starting) within 30 catches "$signal" || fail "$row: the program never caught SIG$signal" ;;
    startup-error) find_window "Application Error" >/dev/null ;;
  esac
  kill -s "$signal" -- "$to"
  if [ "$when" = repeated ]; then
    while kill -s "$signal" -- "$to" 2>/dev/null && [[ $(ps -o stat= -p "$PROGRAM_PID") != *Z* ]]; do
      sleep 0.1
    done
  fi
  ends_as_closed "$code"
  if [ "$when" = page ] || [ "$when" = repeated ]; then
    echo "$row: exit code $EXIT_STATUS, nothing left (sandbox folders while it ran:" \
      "$(wc -w <<<"$sandbox_while_running"))"
  else
    echo "$row: exit code $EXIT_STATUS, nothing left"
  fi
}

#   name           folders   signal target  when           exit code
row term           defaults  TERM   process page           0
row interrupt      named     INT    group   page           0
row hang-up        defaults  HUP    group   page           0
row term-again     named     TERM   process repeated       0
row term-starting  defaults  TERM   process starting       0
row startup-error  named     TERM   process startup-error  1

# Started with SIGHUP ignored, as nohup starts it, the program stays so: a hang-up leaves it
# running and its page's clock still starts; the close box then ends it. The hang-up goes to
# the program alone: the engine's own processes don't keep an ignored SIGHUP (they start with
# its default action), so one to the whole group ends the web process, which the pane
# replaces at its next load.
nohup_row() {
  row=nohup
  [ "$ROWS" = "  " ] || [[ $ROWS == *" $row "* ]] || return 0
  start_in_own_group named HUP
  page_shown
  kill -s HUP "$PROGRAM_PID"
  click "$window" $ON_X $ON_Y
  within 10 field_filled || fail "$row: the clock did not start after the hang-up"
  wmctrl -i -c "$window"
  ends_as_closed 0
  echo "$row: still running after SIGHUP; closed with exit code $EXIT_STATUS, nothing left"
}
nohup_row
echo "PASS"
