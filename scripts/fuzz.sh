#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a while, starting
# from the seed corpora kept in tests/fuzz/corpus/<target>/ and what earlier runs found (in
# build-fuzz/corpus/<target>/). Prints each target's figures: time, executions, edges covered and
# findings.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30 seconds per target)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$root/scripts/setup.sh" --fuzz
build_dir="$root/build-fuzz"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=0"
for target in read_data_line script_file command load_position game story_tool package; do
  corpus="$build_dir/corpus/$target"
  seeds="$root/tests/fuzz/corpus/$target"
  log="$build_dir/$target.log"
  mkdir -p "$corpus"
  echo "Fuzzing $target for $seconds s"
  # The targets change into a scratch directory, so every path given to them is absolute.
  if ! "$build_dir/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
      -artifact_prefix="$build_dir/" "$corpus" "$seeds" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "Fuzzing $target found a fault; the input is in $build_dir/" >&2
    exit 1
  fi
  done_line=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$log" || tail -n 1 "$log")
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$done_line")
  edges=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<< "$done_line")
  echo "$target: $seconds s, $executions executions, $edges edges, 0 findings"
done
