#!/usr/bin/env bash
# Builds the web page and plays it in headless Chromium (tests/web/, Node's test runner).
# Without emscripten, chromium, node or npm the web tests are reported as SKIPPED, and this
# script still succeeds: everything else is tested without them.
set -euo pipefail

if (($# > 0)); then
  echo "usage: scripts/test-web.sh" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/setup-web.sh" --tests

skip() {
  echo
  echo "=================================================================="
  echo "  WEB TESTS SKIPPED: $1"
  echo "  (scripts/setup-web.sh --tests installs emscripten and chromium)"
  echo "=================================================================="
  echo
  exit 0
}
command -v emcmake > /dev/null || skip "emscripten is missing"
command -v chromium > /dev/null || [[ -n "${VRAN_CHROMIUM:-}" ]] || skip "chromium is missing"
command -v node > /dev/null || skip "node is missing"
command -v npm > /dev/null || skip "npm is missing"

VRAN_SET_UP=1 "$root/scripts/web.sh" --build-only
# The page-flip benchmark's page too (bench/web_measure.mjs).
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} cmake --build "$root/build-web"
cd "$root/tests/web"
# The test tools as the lock file pins them, fetched once.
if [[ ! -f node_modules/.package-lock.json ]] ||
   ! cmp -s package-lock.json node_modules/.vran-installed-lock; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.vran-installed-lock
fi
node --test --test-concurrency=1 --test-reporter=spec ./*.test.mjs
