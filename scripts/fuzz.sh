#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan, and runs each for a while, starting
# from the seed corpora kept in tests/fuzz/corpus/<target>/ and what earlier runs found (in
# build-fuzz/corpus/<target>/), with leak checking on (the project's suppressions in
# tests/lsan.supp). Every target runs, also after one has found something; prints each
# target's figures (time, executions, edges covered, findings), then which target found what,
# and ends with status 1 when one did.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30 seconds per target)
set -euo pipefail

if (($# > 1)) || [[ $# -eq 1 && ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
"$root/scripts/setup.sh" --fuzz
build_dir="$root/build-fuzz"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# The targets' scratch folders go into one of the run's own, removed however a target ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vran-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

# What a target's log says it found: the kind of the first finding.
finding_of() {
  local log=$1
  if grep -q "ERROR: LeakSanitizer" "$log"; then
    echo "a memory leak"
  elif grep -q "ERROR: AddressSanitizer" "$log"; then
    grep -m1 -oE "ERROR: AddressSanitizer: [a-z-]+" "$log" | sed 's/ERROR: AddressSanitizer: /AddressSanitizer: /'
  elif grep -q "runtime error:" "$log"; then
    echo "undefined behaviour ($(grep -m1 -oE 'runtime error: .*' "$log" | cut -c16-80))"
  elif grep -q "ERROR: libFuzzer: timeout" "$log"; then
    echo "a timeout"
  elif grep -q "ERROR: libFuzzer: out-of-memory" "$log"; then
    echo "an out-of-memory"
  elif grep -q "ERROR: libFuzzer: deadly signal" "$log"; then
    echo "a crash"
  else
    echo "a failure (see the log)"
  fi
}

findings=()
for target in read_data_line script_file command load_position game story_tool package; do
  corpus="$build_dir/corpus/$target"
  seeds="$root/tests/fuzz/corpus/$target"
  log="$build_dir/$target.log"
  mkdir -p "$corpus"
  echo "Fuzzing $target for $seconds s"
  # The targets change into a scratch directory, so every path given to them is absolute.
  if ! "$build_dir/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
      -artifact_prefix="$build_dir/$target-" "$corpus" "$seeds" > "$log" 2>&1; then
    tail -n 60 "$log"
    artifact=$(grep -m1 -oE "Test unit written to [^ ]+" "$log" | sed 's/Test unit written to //' || true)
    findings+=("$target found $(finding_of "$log"); input: ${artifact:-none written}; log: $log")
    echo "$target: found $(finding_of "$log")"
    continue
  fi
  done_line=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$log" || tail -n 1 "$log")
  executions=$(sed -E 's/^#([0-9]+).*/\1/' <<< "$done_line")
  edges=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<< "$done_line")
  echo "$target: $seconds s, $executions executions, $edges edges, 0 findings"
done
if ((${#findings[@]} > 0)); then
  echo "Findings:" >&2
  printf '  %s\n' "${findings[@]}" >&2
  exit 1
fi
echo "No findings."
