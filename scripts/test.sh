#!/bin/bash
# Sets up the machine, builds, and runs the whole test suite, then the Windows build's tests
# under Wine. GUI tests start virtual displays of their own, so no display is needed.
#
# usage: scripts/test.sh [--sanitize]   (--sanitize: the AddressSanitizer/UBSan build)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=debug
case "${1:-}" in
  --sanitize) preset=asan ;;
  "") ;;
  *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac

scripts/setup.sh test
scripts/build.sh "$preset"
status=0
ctest --preset "$preset" --parallel "$(nproc)" --timeout 900 || status=$?

# Then the Windows program, cross-built, and its tests under Wine: not in the sanitizer run,
# which the Windows build has no counterpart of. Either suite failing fails the whole.
if [ "$preset" = debug ]; then
  if scripts/build.sh windows; then
    ctest --preset windows --parallel "$(nproc)" --timeout 900 || status=1
  else
    echo "test: the Windows build failed" >&2
    status=1
  fi
fi
exit "$status"
