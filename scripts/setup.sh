#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds VRAN 4.
# Usage: scripts/setup.sh [--sanitize | --fuzz | --package | --page]   (the sanitizer build goes
#        to build-sanitize/, the clang build of the fuzz targets to build-fuzz/; --package also
#        installs what building the Debian package needs, and builds nothing; --page builds in
#        build/ only what the web page takes from it: the font tables and the bundled story)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build"
cmake_flags=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir="$root/build-sanitize"
  cmake_flags+=(-DVRAN_SANITIZE=ON -DVRAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug)
elif [[ "${1:-}" == "--fuzz" ]]; then
  build_dir="$root/build-fuzz"
  cmake_flags+=(-DVRAN_FUZZ=ON -DVRAN_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
                -DCMAKE_CXX_COMPILER=clang++)
fi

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
if [[ "${1:-}" == "--package" ]]; then
  packages+=(dpkg-dev debhelper lintian)
fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

if [[ "${1:-}" == "--package" ]]; then
  exit 0
fi
cmake -S "$root" -B "$build_dir" -G Ninja "${cmake_flags[@]}" > /dev/null
if [[ "${1:-}" == "--page" ]]; then
  cmake --build "$build_dir" --target font_tables story
else
  cmake --build "$build_dir"
fi
