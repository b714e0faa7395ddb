#!/bin/bash
# Builds the libFuzzer targets with clang and runs each for a set time, starting from the
# seed corpus in fuzz/corpus. New inputs the fuzzer finds go to build/fuzz/corpus, crashes to
# build/fuzz/findings.
#
# usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]    (default: 600 s, all targets)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
scripts/setup.sh fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
# Only the fuzz targets, and what they are made of: not the whole layer a second time.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzzer}"
mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  binary=$(find build/fuzz/fuzz -maxdepth 1 -name "${target}_fuzzer" -type f)
  [ -x "$binary" ] || { echo "fuzz: no target $target" >&2; exit 1; }
  mkdir -p "build/fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds} s"
  "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz/findings/${target}-" \
    "build/fuzz/corpus/$target" "fuzz/corpus/$target"
done
