#!/usr/bin/env bash
# Builds the Debian package of VRAN 4 with debhelper from a copy of the tree, into build-deb/,
# and checks it with lintian (errors fail, warnings are shown).
# Usage: scripts/package.sh   (the last line printed is the path of the .deb)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --package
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
  tar -C "$root" --exclude='./build*' --exclude=./play -cf - . | tar -C "$source" -xf -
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
