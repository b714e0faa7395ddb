#!/bin/bash
# Sets up the machine, builds, and runs the whole test suite, then the Windows build's tests
# under Wine and a short run of each fuzz target. GUI tests start virtual displays of their
# own, so no display is needed. At the end it lists every test that skipped, or skipped a part
# of itself, with the reason it gave.
#
# usage: scripts/test.sh [--sanitize]   (--sanitize: the AddressSanitizer/UBSan build)
#
# HTMLMEMO_EXPECTED, when set, names what the machine is known to offer (CI sets it): a test
# that would skip for want of one of these fails instead. The words: sandbox (bubblewrap
# makes the engine's sandbox), mount-namespaces (the package test's throwaway root), valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=debug
case "${1:-}" in
  --sanitize) preset=asan ;;
  "") ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

# How long each fuzz target runs, its corpus in fuzz/corpus/ first, in the run without
# --sanitize; the full run is scripts/fuzz.sh.
readonly FUZZ_SECONDS=30

# skips PRESET: the tests of the preset's last ctest run that skipped, or printed that they
# skipped a part, one line each with the reason given. ctest counts a skip as no failure and
# names no reason, so its log is read: a test's "SKIP: ..." lines, and GoogleTest's message
# after "Skipped", with the GoogleTest test it belongs to where the ctest test runs several.
skips() {
  local log=build/$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  awk '
    { sub(/\r$/, "") } # the Windows programs end their lines with CR LF
    /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); next }
    /: Skipped$/ { getline reason; sub(/\r$/, "", reason); next }
    /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
      name = $0; sub(/^\[  SKIPPED \] /, "", name); sub(/ \([0-9]+ ms\)$/, "", name)
      print (name == test ? test : test " (" name ")") ": " reason
      reason = ""
      next
    }
    /^SKIP: / { print test ": " substr($0, 7) }
  ' "$log"
}

scripts/setup.sh test
scripts/build.sh "$preset"
status=0
ctest --preset "$preset" --parallel "$(nproc)" --timeout 900 || status=$?
skipped=$(skips "$preset")

# Then the Windows program, cross-built, and its tests under Wine, and the fuzz targets: not in
# the sanitizer run, which the Windows build has no counterpart of, and where the fuzz targets
# would only run again with the same sanitizers. Any part failing fails the whole.
if [ "$preset" = debug ]; then
  if scripts/build.sh windows; then
    ctest --preset windows --parallel "$(nproc)" --timeout 900 || status=1
    skipped+=$'\n'$(skips windows)
  else
    echo "test: the Windows build failed" >&2
    status=1
  fi
  if ! scripts/fuzz.sh "$FUZZ_SECONDS"; then
    echo "test: a fuzz target failed; what it found is in build/fuzz/findings/" >&2
    status=1
  fi
fi

skipped=$(sed '/^$/d' <<<"$skipped")
if [ -n "$skipped" ]; then
  echo
  echo "test: $(wc -l <<<"$skipped") tests skipped, or skipped a part, each for the reason given:"
  sed 's/^/  /' <<<"$skipped"
else
  echo "test: no test skipped"
fi
exit "$status"
