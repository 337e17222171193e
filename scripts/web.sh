#!/usr/bin/env bash
# Builds the web page of VRAN 4 into build-web/ and serves it on http://localhost:8000 (the
# game in the browser; the play folder is kept in the browser's storage).
# Usage: scripts/web.sh [--build-only] [PORT]
#   The native build in build/ comes first (scripts/setup.sh): its fontgen makes the font
#   tables and its avd the bundled story, which the web build takes.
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

# A caller that has set up already (scripts/test-web.sh) says so with VRAN_SET_UP=1.
if [[ "${VRAN_SET_UP:-}" != 1 ]]; then
  "$root/scripts/setup.sh"
  "$root/scripts/setup-web.sh"
fi
if ! command -v emcmake > /dev/null; then
  echo "scripts/web.sh: emscripten is missing (scripts/setup-web.sh installs it)" >&2
  exit 1
fi
# Debian's emscripten finds its node modules (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVRAN_HOST_BUILD="$root/build" > /dev/null
cmake --build "$root/build-web"

if ((serve)); then
  echo "VRAN 4 is served on http://localhost:$port/ (Ctrl+C ends it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site"
fi
