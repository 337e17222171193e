#!/usr/bin/env bash
# Builds the web page of VRAN 4 into build-web/ and serves it compressed on
# http://localhost:8000 (the game in the browser; the play folder is kept in the browser's
# storage).
# Usage: scripts/web.sh [--build-only] [PORT]
#   The port is checked first: when it is taken nothing is built. From the native build in
#   build/ the page needs only the font tables (fontgen) and the bundled story (avd build),
#   which the web build takes; only those are built there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
serve=1
if [[ "${1:-}" == "--build-only" ]]; then
  serve=0
  shift
fi
if (($# > 1)) || [[ $# -eq 1 && ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/web.sh [--build-only] [PORT]" >&2
  exit 2
fi
port=${1:-8000}
if ((serve)) && ! python3 "$root/scripts/web-serve.py" --check "$port" "$root/build-web/site"; then
  exit 1
fi

# A caller that has set up already (scripts/test-web.sh) says so with VRAN_SET_UP=1.
if [[ "${VRAN_SET_UP:-}" != 1 ]]; then
  "$root/scripts/setup.sh" --page
  "$root/scripts/setup-web.sh"
fi
if ! command -v emcmake > /dev/null; then
  echo "scripts/web.sh: emscripten is missing (scripts/setup-web.sh installs it)" >&2
  exit 1
fi
# Debian's emscripten finds its node modules (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Built for size: the page travels within its budget, and plays as fast as when built for speed.
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DVRAN_HOST_BUILD="$root/build" > /dev/null
cmake --build "$root/build-web" --target game

if ((serve)); then
  exec python3 "$root/scripts/web-serve.py" "$port" "$root/build-web/site"
fi
