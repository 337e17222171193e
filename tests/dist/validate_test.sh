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
source "$(dirname "$0")/../shell_checks.sh"

for tool in desktop-file-validate appstreamcli man; do
  check "$tool is missing (scripts/setup.sh installs it)" command -v "$tool" > /dev/null
done
((failures == 0)) || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp cmake --install "$build" > /dev/null
share=$(dirname "$(find "$tmp" -type d -name applications)")

status=0
report=$(desktop-file-validate "$share/applications/vran4.desktop" 2>&1) || status=$?
check "desktop-file-validate" test "$status" -eq 0
check "desktop-file-validate: $report" test -z "$report"
check "appstreamcli validate-tree" \
  appstreamcli validate-tree --no-net --no-color "$(dirname "$share")"

pages=("$share"/man/man*/*)
check "three manual pages are installed, not ${#pages[@]}" test "${#pages[@]}" -eq 3
for page in "${pages[@]}"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  check "man --warnings ${page##*/}: $warnings" test -z "$warnings"
  check "${page##*/} is not of version $version" grep -q "^\.TH .* \"VRAN 4 $version\"" "$page"
done

# A PNG's width and height stand big-endian in bytes 16 to 23.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
icons=("$share"/icons/hicolor/*x*/apps/vran4.png)
check "the icon is installed at ${#icons[@]} sizes" test "${#icons[@]}" -ge 8
for icon in "${icons[@]}"; do
  size=${icon%/apps/vran4.png}
  size=${size##*/}
  actual=$(png_size "$icon")
  check "${icon#"$tmp"} is $actual, not $size" test "$actual" = "$size"
done
check "the SVG icon is not installed" test -f "$share/icons/hicolor/scalable/apps/vran4.svg"

changelog=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
check "debian/changelog has $changelog, CMake $version" test "$changelog" = "$version"
check "the metainfo's release is not $version" \
  grep -q "<release version=\"$version\"" "$share"/metainfo/*.metainfo.xml

if ((failures > 0)); then
  exit 1
fi
echo "The desktop entry, the metainfo, the manual pages and the icons are valid."
