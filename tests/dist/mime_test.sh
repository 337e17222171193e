#!/usr/bin/env bash
# The type of story packages as the desktop sees the installed tree: `cmake --install` into a
# temporary DESTDIR, update-mime-database and update-desktop-database on it, then xdg-mime (of
# Debian's xdg-utils, outside any desktop session) tells the type of the installed vran4.vran by
# its name and by its first bytes, leaves other zips alone and names the game's desktop entry as
# the program that opens story packages.
# Usage: mime_test.sh BUILD_DIR STORIES_DIR   (the last as installed)
set -euo pipefail

build=$1
stories_dir=$2
source "$(dirname "$0")/../shell_checks.sh"

needs_tools "the type test" update-mime-database update-desktop-database xdg-mime mimetype

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$build" > /dev/null
share=$(dirname "$(find "$root" -type d -name applications)")
package=$root$stories_dir/vran4.vran
type=application/x-vran4-story

check "the type's package is installed" test -f "$share/mime/packages/vran4.xml"
check "the bundled story's package is installed beside its folder" test -f "$package"
check "update-mime-database takes the type" update-mime-database "$share/mime"
check "update-desktop-database takes the desktop entry" \
  update-desktop-database "$share/applications"

# Only the installed tree and Debian's own database: no desktop session, no user's settings.
xdg() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_CONFIG_DIRS="$tmp/config" \
    XDG_DATA_DIRS="$share:/usr/share" xdg-mime "$@"
}

cp "$package" "$tmp/story"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], "w").writestr("a.txt", "x")' \
  "$tmp/other"
actual=$(xdg query filetype "$package")
check "a .vran is $type, not $actual" test "$actual" = "$type"
actual=$(xdg query filetype "$tmp/story")
check "a package without its extension is $type by its first bytes, not $actual" \
  test "$actual" = "$type"
actual=$(xdg query filetype "$tmp/other")
check "another zip without an extension stays application/zip, not $actual" \
  test "$actual" = application/zip
actual=$(xdg query default "$type")
check "story packages open with vran4.desktop, not \"$actual\"" test "$actual" = vran4.desktop

if ((failures > 0)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "The desktop knows story packages and opens them with the game."
