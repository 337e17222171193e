#!/usr/bin/env bash
# Builds the Debian package of VRAN 4 with debhelper from a copy of the tree, into build-deb/,
# and checks it with lintian (errors fail, warnings are shown). Installs first what is missing
# of the package's build dependencies, as debian/control names them, and of the tools that
# build and check a package.
# Usage: scripts/package.sh   (the last line printed is the path of the .deb)
set -euo pipefail

if (($# > 0)); then
  echo "usage: scripts/package.sh" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/apt.sh"
install_missing dpkg-dev lintian
if ! (cd "$root" && dpkg-checkbuilddeps > /dev/null 2>&1); then
  echo "Installing the build dependencies of debian/control"
  apt_get update
  apt_get build-dep "$root"
fi
out="$root/build-deb"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source="$out/vran4-$version"
rm -rf "$out"
mkdir -p "$source"

# The tree as git knows it (committed or not, nothing ignored), or all of it outside git.
if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && xargs -0 cp --parents -t "$source" 2> /dev/null || true)
else
  tar -C "$root" --exclude='./build*' --exclude=./plays -cf - . | tar -C "$source" -xf -
fi

echo "Building the package in $source"
(cd "$source" && dpkg-buildpackage -b -us -uc -j"$(nproc)") > "$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"
  echo "The package did not build; the whole log is $out/build.log" >&2
  exit 1
}
deb=$(ls "$out"/vran4_"$version"_*.deb)
echo "lintian:"
lintian --fail-on error --display-info "$deb"
echo "$deb"
