#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing, waiting for apt's lock when
# another installation holds it) and builds VRAN 4.
# Usage: scripts/setup.sh [--sanitize | --fuzz | --page]   (the sanitizer build goes to
#        build-sanitize/, the clang build of the fuzz targets to build-fuzz/; --page builds in
#        build/ only what the web page takes from it: the font tables and the bundled story)
set -euo pipefail

usage() {
  echo "usage: scripts/setup.sh [--sanitize | --fuzz | --page]" >&2
  exit 2
}

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/apt.sh"
build_dir="$root/build"
cmake_flags=()
(($# <= 1)) || usage
case "${1:-}" in
  "" | --page) ;;
  --sanitize)
    build_dir="$root/build-sanitize"
    cmake_flags+=(-DVRAN_SANITIZE=ON -DVRAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
    ;;
  --fuzz)
    build_dir="$root/build-fuzz"
    cmake_flags+=(-DVRAN_FUZZ=ON -DVRAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                  -DCMAKE_CXX_COMPILER=clang++)
    ;;
  *) usage ;;
esac

packages=(g++ cmake ninja-build pkg-config zlib1g-dev libpng-dev libsdl2-dev libzip-dev
          libgtest-dev libbenchmark-dev xfonts-base hershey-fonts-data librsvg2-bin graphviz xvfb
          xauth clang libclang-rt-dev
          # The game's speech (--speak), through speech-dispatcher.
          libspeechd-dev
          # The small font's bitmap faces.
          xfonts-75dpi
          # The validators of the desktop files and the install test's key typing.
          desktop-file-utils appstream man-db xdotool
          # The install test's look-up of a story package's type (xdg-mime asks mimetype, of
          # libfile-mimeinfo-perl, outside a desktop session).
          shared-mime-info xdg-utils libfile-mimeinfo-perl)
install_missing "${packages[@]}"

cmake -S "$root" -B "$build_dir" -G Ninja "${cmake_flags[@]}" > /dev/null
if [[ "${1:-}" == "--page" ]]; then
  cmake --build "$build_dir" --target font_tables story
else
  cmake --build "$build_dir"
fi
