#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30 seconds per target)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$root/scripts/setup.sh" --fuzz
build_dir="$root/build-fuzz"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=0"
for target in read_data_line script_file command load_position; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  echo "Fuzzing $target for $seconds s"
  "$build_dir/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
