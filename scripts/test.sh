#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite.
# Usage: scripts/test.sh [--sanitize]   (runs the suite built with ASan and UBSan)
set -euo pipefail

if (($# > 1)) || [[ $# -eq 1 && $1 != --sanitize ]]; then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$@"
build_dir="$root/build"
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir="$root/build-sanitize"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

export SDL_AUDIODRIVER=dummy
run=(ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)")
# The window test needs a display: use a virtual one when there is none.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run > /dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}")
fi
"${run[@]}"
