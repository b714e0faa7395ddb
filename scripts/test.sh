#!/bin/bash
# Sets up the machine, builds, and runs the whole test suite. GUI tests start virtual displays
# of their own, so no display is needed.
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

scripts/setup.sh
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)" --timeout 900
