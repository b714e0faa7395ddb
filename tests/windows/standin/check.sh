#!/bin/bash
# Registers the stand-in browser control in a throwaway Wine prefix, runs the check program
# against it, and unregisters it again, checking the registry at each step.
#
# usage: check.sh STANDIN_DLL CHECK_EXE
# Starts a virtual X display for the run when none is set (the control makes windows).
set -euo pipefail

class='{8856F961-340A-11D0-A96B-00C04FD705A2}'
key="HKCR\\CLSID\\$class\\InprocServer32"

# The registered server of the browser control's class, empty when there is none.
registered_server() {
    wine reg query "$key" /ve 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *(Default) *REG_SZ *//p'
}

if [ "${1:-}" = --in-prefix ]; then
    # Only ever in a prefix of the run's own: unregistering removes Wine's control as well.
    if [ -z "${WINEPREFIX:-}" ]; then
        echo "check: --in-prefix runs only under with-wine.sh" >&2
        exit 2
    fi
    dll=$2 exe=$3
    windll=$(winepath -w "$dll")
    if ! wine regsvr32 /s "$windll"; then
        echo "check: regsvr32 failed" >&2
        exit 1
    fi
    server=$(registered_server)
    if [ "$server" != "$windll" ]; then
        echo "check: the class's server is '$server', not '$windll'" >&2
        exit 1
    fi
    echo "registered: $server"

    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # The runs: without the Tab presses kept, as the stand-in is unless a test asks, and with
    # two of each kept.
    for keep in none 2; do
        echo "check: Tab presses kept: $keep"
        status=0
        keeping=()
        [ "$keep" = none ] || keeping=(HTMLMEMO_STANDIN_KEEP_TABS="$keep")
        env HTMLMEMO_STANDIN_OUTPUT="$(winepath -w "$work/output.html")" \
            HTMLMEMO_STANDIN_LOG="$(winepath -w "$work/calls.log")" \
            HTMLMEMO_STANDIN_FAIL_LOADS=1 "${keeping[@]}" \
            wine "$exe" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "check: the check program failed ($status) with $keep kept; the stand-in's log:" >&2
            cat "$work/calls.log" >&2 || true
            exit 1
        fi
    done

    if ! wine regsvr32 /s /u "$windll"; then
        echo "check: unregistering failed" >&2
        exit 1
    fi
    # reg answers a key it can't find as it answers its own failures, so it must first be
    # seen to read a key that is there.
    if ! wine reg query 'HKCR\CLSID' >/dev/null 2>&1; then
        echo "check: wine reg cannot read the prefix's classes" >&2
        exit 1
    fi
    if wine reg query "$key" >/dev/null 2>&1; then
        echo "check: the class is still registered after unregistering" >&2
        exit 1
    fi
    echo "unregistered"
    exit 0
fi

if [ $# -ne 2 ]; then
    echo "usage: $0 STANDIN_DLL CHECK_EXE" >&2
    exit 2
fi
dll=$(realpath "$1")
exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

xvfb=
if [ -z "${DISPLAY:-}" ]; then
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    if [ ! -s "$displayfile" ]; then
        echo "check: Xvfb did not start" >&2
        kill "$xvfb" 2>/dev/null || true
        rm -f "$displayfile"
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
fi

status=0
"$here/../with-wine.sh" "$here/check.sh" --in-prefix "$dll" "$exe" || status=$?
if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
fi
exit "$status"
