#!/bin/bash
# The loading path, with a stand-in for the browser control registered under its class: each
# click navigates to about:blank and, without waiting for the navigation, which the control
# ends later from its messages, hands the memo's text, in the prefix's ANSI code page, to
# IPersistStreamInit::Load of the document the control holds at that moment, which the
# stand-in writes to a file. So the first click finds no document and loads nothing, and each
# later one loads into the document of the navigation before. A Load that fails shows the
# message loop's error box, and the next click works. The program listens to the control's
# events from its set-up until before it closes the control.
#
# usage: stand-in-loading.sh CODE_PAGE   (1252 or 936: the locale Wine takes it from is set)
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

case "${1:-}" in
  1252) export LC_ALL=en_US.UTF-8 expected=734 ;;
  936) export LC_ALL=zh_CN.GBK expected=736 ;;
  *) fail "usage: $0 1252|936" ;;
esac
register_standin
acp=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP | tr -d '\r' |
  awk '$1 == "ACP" { print $3 }')
[ "$acp" = "$1" ] || fail "the prefix's ANSI code page is $acp, not $1"

output=$WORK/loaded.html
log=$WORK/calls.log
stand_in=(HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$output")"
          HTMLMEMO_STANDIN_LOG="$(winepath -w "$log")")

# log_lines PATTERN: the stand-in's log lines that match the extended regular expression; a
# log grep can't read fails the test rather than reading as "none".
log_lines() {
  local status=0
  grep -E -- "$1" "$log" || status=$?
  [ "$status" -le 1 ] || fail "grep could not read $log"
}

# line_number PATTERN: the number of the log's first line that matches the extended regular
# expression; 0 when none does.
line_number() {
  local lines status=0
  lines=$(grep -nE -- "$1" "$log") || status=$?
  [ "$status" -le 1 ] || fail "grep could not read $log"
  lines=$(head -n 1 <<<"$lines" | cut -d: -f1)
  echo "${lines:-0}"
}

# loads_after_click N: clicks, and waits until the stand-in has seen N loads.
loads_after_click() {
  click_control Form1 Button
  wait_log '^Load ' "$1" "$log" "no load after the click"
}

# navigated_after_click N: clicks, and waits until the control has ended its Nth navigation.
navigated_after_click() {
  click_control Form1 Button
  wait_log '^NavigateComplete ' "$1" "$log" "the click's navigation did not end"
}

# same_as_memo: the memo holds the clock page in the code page, and the loaded bytes are its
# text followed by the zero byte that ends the block the stream was made on.
same_as_memo() {
  control_text Form1 Edit >"$WORK/memo.txt"
  local size
  size=$(stat -c %s "$WORK/memo.txt")
  [ "$size" = "$expected" ] || fail "the memo holds $size bytes, not $expected"
  printf '\0' >>"$WORK/memo.txt"
  cmp "$WORK/memo.txt" "$output" || fail "the loaded bytes differ from the memo's text"
}

start_program "${stand_in[@]}"
wait_window Form1 >/dev/null
# Three clicks, each after the navigation of the one before has ended: the first finds no
# document; the others load into the one the navigation before made, each replacing what the
# one before wrote.
for click in 1 2 3; do
  rm -f "$output"
  navigated_after_click $click
  if [ $click = 1 ]; then
    [ ! -e "$output" ] || fail "the first click loaded something"
  else
    wait_log '^Load [0-9]' $((click - 1)) "$log" "the document did not read the click's stream"
    same_as_memo
  fi
done
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"

# The clicks' calls and the navigations' ends, in order, up to the program's end: each click
# navigates and at once reads the document the control holds then, and loads into it when
# there is one; the navigation ends after the click, and nothing reads or loads after that.
# The document keeps the stream and reads it from the message loop once the navigation's end
# has been handled; the read's number is the memo's bytes and the block's closing zero byte.
click_calls=("Navigate about:blank" "Document none" "NavigateComplete about:blank")
for _ in 2 3; do
  click_calls+=("Navigate about:blank" "Document" "InitNew" "Load" "NavigateComplete about:blank"
                "Load $((expected + 1))")
done
calls=$(log_lines '^(Navigate|NavigateComplete|Document|InitNew|Load)( |$)')
[ "$calls" = "$(printf '%s\n' "${click_calls[@]}")" ] ||
  fail "the clicks' calls were not in the order of a click that does not wait: $(tr '\n' , <<<"$calls")"

# The control gets its site first, then its stored state, 156 bytes of the form the layout
# stores, in a stream over a movable block, from which it takes its extent. The program listens to the control's events once
# from its set-up, with its site and its stored data, until it has taken the control out of
# its place, and stops before it closes it; then the control is closed, let go of its site,
# and released for good, while OLE is still there to unload it.
advises=$(log_lines '^Advise ') unadvises=$(log_lines '^Unadvise ')
cookie=${advises#Advise }
advised=$(line_number '^Advise ') unadvised=$(line_number '^Unadvise ')
site_set=$(line_number '^SetClientSite$') data_loaded=$(line_number '^ControlData ')
navigated=$(line_number '^Navigate ') deactivated=$(line_number '^InPlaceDeactivate$')
closed=$(line_number '^Close ')
state=$(log_lines '^ControlData ') early=$(log_lines ' before the (site|state)$')
teardown=$(log_lines '^(Close|SetClientSite null|Destroyed)' | cut -d' ' -f1-2 | tr '\n' ,)
rows=(
  "the control got the stored state, as the layout stores it, and its extent|[ \"\$state\" = 'ControlData Load 156 extent 7938 9128' ]"
  "nothing was asked of the control before its site and its state|[ -z \"\$early\" ]"
  "the events were advised once, with a cookie|[[ \$advises =~ ^Advise\ [1-9][0-9]*\$ ]]"
  "and unadvised once, with that cookie|[ \"\$unadvises\" = \"Unadvise \$cookie\" ]"
  "the advice came after the site was set|(( site_set > 0 && site_set < advised ))"
  "and after the stored data was loaded|(( data_loaded > 0 && data_loaded < advised ))"
  "and before the first navigation|(( advised < navigated ))"
  "the unadvice came after the in-place deactivation|(( deactivated > 0 && deactivated < unadvised ))"
  "and before Close|(( unadvised > 0 && unadvised < closed ))"
  "at the end Close, the site let go and the last release, in that order|[ \"\$teardown\" = 'Close 1,SetClientSite null,Destroyed,' ]"
)
check_rows "the control's events and teardown were not as the table says: $(tail -n 8 "$log")" "${rows[@]}"

# The first Load fails: the message loop's box says so, and the program goes on. The first
# click only navigates; the second loads.
rm -f "$output" "$log"
start_program "${stand_in[@]}" HTMLMEMO_STANDIN_FAIL_LOADS=1
wait_window Form1 >/dev/null
navigated_after_click 1
click_control Form1 Button
wait_window htmlmemo >/dev/null
text=$(control_text htmlmemo Static | tr -d "\r")
# E_FAIL: "Unspecified error." on Windows
[ "$text" = "$(error_text 80004005)" ] || fail "the box says '$text'"
click_control htmlmemo Button || fail "the box stayed"
[ ! -e "$output" ] || fail "the failed load wrote something"
wait_log '^NavigateComplete ' 2 "$log" "the failing click's navigation did not end"
loads_after_click 2
same_as_memo
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
