#!/usr/bin/env bash
# The desktop files as `cmake --install` puts them: the desktop entry, the AppStream metainfo
# of the tree (offline, so the screenshots are not fetched), the manual pages without a
# warning of man and the icons at their sizes; and one version in CMake, the Debian changelog,
# the metainfo and the manual pages.
# Usage: validate_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build=$1
source_dir=$2
version=$3
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" > /dev/null; then
    fail "$tool is missing (scripts/setup.sh installs it)"
  fi
done
((failures == 0)) || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp cmake --install "$build" > /dev/null
share=$(dirname "$(find "$tmp" -type d -name applications)")

report=$(desktop-file-validate "$share/applications/vran4.desktop" 2>&1) ||
  fail "desktop-file-validate"
[[ -z $report ]] || fail "desktop-file-validate: $report"
appstreamcli validate-tree --no-net --no-color "$(dirname "$share")" ||
  fail "appstreamcli validate-tree"

pages=("$share"/man/man*/*)
((${#pages[@]} == 3)) || fail "three manual pages are installed, not ${#pages[@]}"
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  [[ -z $warnings ]] || fail "man --warnings ${page##*/}: $warnings"
  grep -q "^\.TH .* \"VRAN 4 $version\"" "$page" || fail "${page##*/} is not of version $version"
done

# A PNG's width and height stand big-endian in bytes 16 to 23.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
icons=("$share"/icons/hicolor/*x*/apps/vran4.png)
((${#icons[@]} >= 8)) || fail "the icon is installed at ${#icons[@]} sizes"
for icon in "${icons[@]}"; do
  size=${icon%/apps/vran4.png}
  size=${size##*/}
  [[ $(png_size "$icon") == "$size" ]] || fail "${icon#"$tmp"} is $(png_size "$icon"), not $size"
done
[[ -f $share/icons/hicolor/scalable/apps/vran4.svg ]] || fail "the SVG icon is not installed"

changelog=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
[[ $changelog == "$version" ]] || fail "debian/changelog has $changelog, CMake $version"
grep -q "<release version=\"$version\"" "$share"/metainfo/*.metainfo.xml ||
  fail "the metainfo's release is not $version"

if ((failures > 0)); then
  exit 1
fi
echo "The desktop entry, the metainfo, the manual pages and the icons are valid."
