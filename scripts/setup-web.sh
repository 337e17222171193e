#!/usr/bin/env bash
# Installs what the web build needs when it is missing: Debian's emscripten (the compiler);
# with --tests also chromium, the browser the web tests drive. A machine that cannot have them
# still builds and tests everything else; scripts/test-web.sh then reports the web tests as
# skipped.
# Usage: scripts/setup-web.sh [--tests]
set -uo pipefail

packages=(emscripten)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(chromium)
fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "Installing for the web build: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
if ! { "${sudo[@]}" apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; }; then
  echo "WARNING: could not install ${missing[*]}: the web build and its tests will be skipped" >&2
fi
exit 0
