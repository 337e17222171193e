#!/usr/bin/env bash
# Installs what the web build and its tests need when it is missing: Debian's emscripten (the
# compiler) and chromium (the browser the tests drive). A machine that cannot have them still
# builds and tests everything else; scripts/test-web.sh then reports the web tests as skipped.
set -uo pipefail

if (($# > 0)); then
  echo "usage: scripts/setup-web.sh" >&2
  exit 2
fi
source "$(dirname "$0")/apt.sh"
packages=(emscripten chromium)
if ! install_missing "${packages[@]}"; then
  echo "WARNING: could not install $(missing_packages "${packages[@]}" | xargs):" \
       "the web build and its tests will be skipped" >&2
fi
exit 0
