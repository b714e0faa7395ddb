#!/bin/bash
# with-xvfb.sh against display servers and window managers that misbehave, each a small
# stand-in put first on PATH: one that never ends on SIGTERM, one that fails once and then
# starts, one that never starts. Every run must end within a bound, which `timeout` holds it to
# (its status 124 says the script waited on).
#
# usage: with-xvfb-test.sh PATH_TO_WITH_XVFB
set -euo pipefail
readonly WITH_XVFB=$1
work=$(mktemp -d)
# The stand-ins' pids and those of the real programs they start, ended here whatever happened.
cleanup() {
  local file
  for file in "$work"/*.pid; do
    [ -e "$file" ] && xargs -r kill -KILL <"$file" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
real_xvfb=$(command -v Xvfb)
real_openbox=$(command -v openbox)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# stand_in NAME BODY: a program NAME on the stand-ins' PATH, running the bash BODY.
stand_in() {
  mkdir -p "$work/$1.bin"
  printf '#!/bin/bash\n%s\n' "$2" >"$work/$1.bin/$3"
  chmod +x "$work/$1.bin/$3"
}

# run CASE OPTIONS...: runs with-xvfb.sh with the case's stand-ins first on PATH and the rest
# of the arguments; sets STATUS and leaves its standard error in $work/CASE.err.
run() {
  local name=$1
  shift
  STATUS=0
  PATH="$work/$name.bin:$PATH" timeout 60 "$WITH_XVFB" "$@" 2>"$work/$name.err" || STATUS=$?
}

# A server that starts but does not end on SIGTERM: the run ends once the command has, and the
# server is gone after it.
stand_in deaf-server "trap '' TERM; \"$real_xvfb\" \"\$@\" &
echo \$\$ \$! >'$work/deaf-server.pid'
while :; do sleep 0.1; done" Xvfb
run deaf-server -- true
[ "$STATUS" = 0 ] || fail "a server deaf to SIGTERM: status $STATUS: $(cat "$work/deaf-server.err")"
if [ -f "$work/deaf-server.pid" ] && kill -0 "$(cut -d' ' -f1 "$work/deaf-server.pid")" 2>/dev/null; then
  fail "a server deaf to SIGTERM is still running after the run"
fi

# A window manager that does not end on SIGTERM.
stand_in deaf-wm "trap '' TERM; \"$real_openbox\" \"\$@\" &
echo \$\$ \$! >'$work/deaf-wm.pid'
while :; do sleep 0.1; done" openbox
run deaf-wm --wm -- true
[ "$STATUS" = 0 ] || fail "a window manager deaf to SIGTERM: status $STATUS: $(cat "$work/deaf-wm.err")"

# A server that fails its first start and starts the second time: the run goes on.
stand_in flaky-server "if [ ! -e '$work/flaky-server.started' ]; then
  touch '$work/flaky-server.started'; echo 'flaky server: first start refused' >&2; exit 1
fi
exec \"$real_xvfb\" \"\$@\"" Xvfb
run flaky-server -- sh -c 'test -n "$DISPLAY"'
[ "$STATUS" = 0 ] || fail "a server that starts the second time: status $STATUS: $(cat "$work/flaky-server.err")"
grep -q 'first start refused' "$work/flaky-server.err" ||
  fail "the failed first start's log was not shown"

# A server that never starts: the run fails, showing the server's log, and the command never runs.
stand_in broken-server "echo 'broken server: no screens found' >&2; exit 1" Xvfb
run broken-server -- touch "$work/broken-server.ran"
[ "$STATUS" != 0 ] && [ "$STATUS" != 124 ] ||
  fail "a server that never starts: status $STATUS, not a failure of its own"
grep -q 'no screens found' "$work/broken-server.err" || fail "the server's log was not shown"
[ ! -e "$work/broken-server.ran" ] || fail "the command ran without a display"

[ "$failures" = 0 ] || exit 1
echo PASS
