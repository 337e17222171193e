#!/usr/bin/env bash
# Builds the benchmarks and runs them all side by side under one virtual X server, then prints
# the table of the performance goals (medians of interleaved rounds, each figure beside its
# anchor). Not part of the tests: the machine's noise is in every figure, the ratios hold.
# Usage: scripts/bench.sh [--before REV] [--rounds N] [--idle-seconds S]
#   --before REV  also builds the commit REV with today's bench/ folder (in build-bench/) and
#                 measures it beside this tree, as the table's "before" column
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
before=""
options=()
while (($# > 0)); do
  case "$1" in
    --before) before=$2; shift 2 ;;
    --rounds|--idle-seconds) options+=("$1" "$2"); shift 2 ;;
    *) echo "usage: scripts/bench.sh [--before REV] [--rounds N] [--idle-seconds S]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
subjects=(--after "$root/build")
if [[ -n "$before" ]]; then
  rev=$(git -C "$root" rev-parse --short "$before")
  source_dir="$root/build-bench/$rev/source"
  build_dir="$root/build-bench/$rev/build"
  rm -rf "$source_dir"
  mkdir -p "$source_dir"
  git -C "$root" archive "$rev" | tar -x -C "$source_dir"
  rm -rf "$source_dir/bench"
  cp -r "$root/bench" "$source_dir/bench"
  cmake -S "$source_dir" -B "$build_dir" -G Ninja > /dev/null
  cmake --build "$build_dir" --target game_bench idle_probe
  subjects+=(--before "$build_dir")
fi

export SDL_AUDIODRIVER=dummy
run=("$root/build/bench/bench_all" --story "$root/build/story/vran4" "${subjects[@]}"
     "${options[@]}")
if [[ -z "${DISPLAY:-}" ]]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}")
fi
"${run[@]}"
