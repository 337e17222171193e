#!/usr/bin/env bash
# The desktop files as built: the desktop entry, the AppStream metainfo (offline, so the
# screenshots are not fetched), the manual pages without a warning of man, the icons at their
# sizes, and one version in CMake, the Debian changelog, the metainfo and the manual pages.
# Usage: validate_test.sh SOURCE_DIR DIST_BUILD_DIR VERSION
set -euo pipefail

source_dir=$1
dist=$2
version=$3
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli man dpkg-parsechangelog; do
  if ! command -v "$tool" > /dev/null; then
    fail "$tool is missing (scripts/setup.sh installs it)"
  fi
done
((failures == 0)) || exit 1

report=$(desktop-file-validate "$dist/vran4.desktop" 2>&1) || fail "desktop-file-validate"
[[ -z $report ]] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --no-color "$dist/vran4.metainfo.xml" ||
  fail "appstreamcli validate"

for page in vran4.6 vran4-setup.6 vran4-avd.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$source_dir/dist/$page" 2>&1 \
               > /dev/null)
  [[ -z $warnings ]] || fail "man --warnings $page: $warnings"
  grep -q "^\.TH .* \"VRAN 4 $version\"" "$source_dir/dist/$page" ||
    fail "$page is not of version $version"
done

for icon in "$dist"/icons/*/vran4.png; do
  size=${icon%/vran4.png}
  size=${size##*/}
  file "$icon" | grep -q "PNG image data, ${size/x/ x }," || fail "$icon is not $size"
done

changelog=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ $changelog == "$version" ]] || fail "debian/changelog has $changelog, CMake $version"
grep -q "<release version=\"$version\"" "$dist/vran4.metainfo.xml" ||
  fail "the metainfo's release is not $version"

if ((failures > 0)); then
  exit 1
fi
echo "The desktop entry, the metainfo, the manual pages and the icons are valid."
