#!/bin/bash
# Configures and builds one of the presets: debug (default), asan, release, program, bench or
# windows.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
