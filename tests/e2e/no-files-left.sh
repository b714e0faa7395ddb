#!/bin/bash
# The program writes no files: a run that renders pages, one of them storing what it can in
# the browser (local storage, session storage, a cookie, IndexedDB), ends with nothing of its
# own left in the user's home, cache, data, configuration or runtime folders, nor in the
# temporary folder. The sandbox's folder and the engine's data folder of a crashed earlier run
# go (a link in the latter is removed, not followed); those of a running process stay.
source "$(dirname "$0")/lib.sh"

readonly STORING_PAGE="<body><script>localStorage.setItem('k','v');sessionStorage.setItem('k','v');\
document.cookie='c=1; max-age=9999';var q=indexedDB.open('d');\
q.onupgradeneeded=function(){q.result.createObjectStore('s')};\
q.onsuccess=function(){q.result.transaction('s','readwrite').objectStore('s').put('v','k')\
.onsuccess=function(){document.body.style.background='#00ff00'}}</script>"

# A pid that no process has any more, and the sandbox folder a crashed run with it left.
true &
dead_pid=$!
wait "$dead_pid"

# run_once MODE: "defaults" leaves the XDG folders unset, so they lie under HOME and the
# runtime folder is the cache folder; "named" names each of them.
run_once() {
  local mode=$1 root="$WORK/$1"
  local home="$root/home" runtime tmp="$root/tmp"
  user_folders "$root" "$mode"
  if [ "$mode" = named ]; then
    runtime="$root/runtime"
    mkdir -p "$runtime/.flatpak/webkit-$dead_pid-3" "$runtime/.flatpak/webkit-$$-3"
    echo '{}' >"$runtime/.flatpak/webkit-$dead_pid-3/bwrapinfo.json"
    echo '{}' >"$runtime/.flatpak/webkit-$$-3/bwrapinfo.json"
    # The engine's data folder of a crashed run, with what its pages stored, and one of a
    # process still running.
    mkdir -p "$runtime/.webkit-data-$dead_pid/storage/x" "$runtime/.webkit-data-$$"
    echo data >"$runtime/.webkit-data-$dead_pid/storage/x/file"
    ln -s "$runtime/.webkit-data-$$" "$runtime/.webkit-data-$dead_pid/storage/link"
  fi

  start_program "${USER_FOLDERS[@]}"
  local pid=$PROGRAM_PID window
  window=$(find_window Form1)

  until_page_shows "$window" click "$window" $BUTTON_X $BUTTON_Y ||
    fail "$mode: the page never showed in the pane"

  # The storing page, typed in place of the memo's text; it turns green once all is stored.
  click "$window" $MEMO_X $MEMO_Y
  xdotool key ctrl+a
  xdotool type --delay 5 "$STORING_PAGE"
  click "$window" $BUTTON_X $BUTTON_Y
  local green
  green=$(pane_colour_share "$window" "#00ff00" 0.5 40)
  below 0.5 "$green" || fail "$mode: the storing page did not finish (green share $green)"

  wmctrl -i -c "$window"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$mode: exit code $EXIT_STATUS"

  local left
  if [ "$mode" = named ]; then
    [ -f "$runtime/.flatpak/webkit-$$-3/bwrapinfo.json" ] ||
      fail "named: the sandbox folder of a running process was removed"
    [ ! -e "$runtime/.flatpak/webkit-$dead_pid-3" ] ||
      fail "named: the sandbox folder of a crashed run is still there"
    [ -d "$runtime/.webkit-data-$$" ] ||
      fail "named: the data folder of a running process was removed"
    [ ! -e "$runtime/.webkit-data-$dead_pid" ] ||
      fail "named: the data folder of a crashed run is still there"
    rm -r "$runtime/.flatpak/webkit-$$-3"
    rmdir "$runtime/.flatpak" "$runtime/.webkit-data-$$"
    left=$(find "$home" "$runtime" "$tmp" -mindepth 1)
  else
    left=$(find "$home" "$tmp" -mindepth 1)
  fi
  [ -z "$left" ] || fail "$mode: files left behind:"$'\n'"$left"
  # Whatever names the program's process in the shared temporary folder is its own. Other
  # programs' files may go while find looks at them; any other error fails the test.
  left=$(find /tmp -maxdepth 2 -regextype egrep -regex ".*[^0-9]$pid([^0-9][^/]*)?" \
    2>"$WORK/find.err") ||
    ! grep -v 'No such file or directory' "$WORK/find.err" >&2 ||
    fail "$mode: find could not look through /tmp"
  [ -z "$left" ] || fail "$mode: left in /tmp:"$'\n'"$left"
  echo "$mode: nothing left"
}

run_once defaults
run_once named
echo "PASS"
