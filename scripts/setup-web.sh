#!/usr/bin/env bash
# Installs what the web build needs when it is missing: Debian's emscripten (the compiler);
# with --tests also chromium, the browser the web tests drive. A machine that cannot have them
# still builds and tests everything else; scripts/test-web.sh then reports the web tests as
# skipped.
# Usage: scripts/setup-web.sh [--tests]
set -uo pipefail

if (($# > 1)) || [[ $# -eq 1 && $1 != --tests ]]; then
  echo "usage: scripts/setup-web.sh [--tests]" >&2
  exit 2
fi
source "$(dirname "$0")/apt.sh"
packages=(emscripten)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(chromium)
fi
if ! install_missing "${packages[@]}"; then
  echo "WARNING: could not install $(missing_packages "${packages[@]}" | xargs):" \
       "the web build and its tests will be skipped" >&2
fi
exit 0
