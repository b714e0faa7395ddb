#!/bin/bash
# The loading path, with a stand-in for the browser control registered under its class: each
# click hands the memo's text, in the prefix's ANSI code page, to the document's
# IPersistStreamInit::Load, which the stand-in writes to a file. A Load that fails shows the
# message loop's error box, and the next click works.
#
# usage: stand-in-loading.sh CODE_PAGE   (1252 or 936: the locale Wine takes it from is set)
source "$(dirname "$0")/lib.sh"
: "${STANDIN:?STANDIN must name standin-browser.dll}"

case "${1:-}" in
  1252) export LC_ALL=en_US.UTF-8 expected=734 ;;
  936) export LC_ALL=zh_CN.GBK expected=736 ;;
  *) fail "usage: $0 1252|936" ;;
esac
wine regsvr32 /s "$(winepath -w "$STANDIN")" || fail "the stand-in could not be registered"
acp=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP | tr -d '\r' |
  awk '$1 == "ACP" { print $3 }')
[ "$acp" = "$1" ] || fail "the prefix's ANSI code page is $acp, not $1"

output=$WORK/loaded.html
stand_in=(HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$output")"
          HTMLMEMO_STANDIN_LOG="$(winepath -w "$WORK/calls.log")")

# loads_after_click N: clicks, and waits until the stand-in has seen N loads.
loads_after_click() {
  click_control Form1 Button
  local deadline=$((SECONDS + 30))
  until [ "$(grep -c '^Load ' "$WORK/calls.log" 2>/dev/null || true)" -ge "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "no load after the click"
    sleep 0.2
  done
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
for click in 1 2; do
  rm -f "$output"
  loads_after_click $click
  same_as_memo
done
grep -q '^Navigate about:blank' "$WORK/calls.log" || fail "the click did not navigate"
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
# At the end the control is closed, let go of its site, and released for good, while OLE is
# still there to unload it.
[ "$(grep -E '^(Close|SetClientSite null|Destroyed)' "$WORK/calls.log" | cut -d' ' -f1-2 | tr '\n' ,)" = \
  "Close 1,SetClientSite null,Destroyed," ] || fail "the control was not closed and released: $(tail -n 5 "$WORK/calls.log")"

# The first Load fails: the message loop's box says so, and the program goes on.
rm -f "$output" "$WORK/calls.log"
start_program "${stand_in[@]}" HTMLMEMO_STANDIN_FAIL_LOADS=1
wait_window Form1 >/dev/null
click_control Form1 Button
wait_window htmlmemo >/dev/null
text=$(control_text htmlmemo Static | tr -d "\r")
# E_FAIL: "Unspecified error." on Windows
[ "$text" = "$(error_text 80004005)" ] || fail "the box says '$text'"
click_control htmlmemo Button || fail "the box stayed"
[ ! -e "$output" ] || fail "the failed load wrote something"
loads_after_click 2
same_as_memo
wmctrl -c Form1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after closing the window"
echo "PASS"
