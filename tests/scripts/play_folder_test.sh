#!/usr/bin/env bash
# scripts/play-folder.sh: a play folder refreshed from one story and then another keeps the
# positions and the settings, takes each story's config.avd, and keeps no file of the story
# before.
# Usage: tests/scripts/play_folder_test.sh PATH/TO/play-folder.sh
set -euo pipefail

refresh=$1
source "$(dirname "$0")/../shell_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A play folder from before the list of story files, with a position and the player's settings.
mkdir -p "$work/play" "$work/a" "$work/b"
echo old > "$work/play/komande.avd"
echo old > "$work/play/17txt.avd"
echo position > "$work/play/POZ1"
echo mine > "$work/play/config.avd"
echo a > "$work/a/komande.avd"
echo a > "$work/a/12obj.avd"
echo a > "$work/a/story-notes.avd"
echo theirs > "$work/a/config.avd"
echo b > "$work/b/komande.avd"
echo b > "$work/b/1spec.avd"

"$refresh" "$work/a" "$work/play"
check "the old story's passage file goes" test ! -e "$work/play/17txt.avd"
check "the story's files come in" grep -qx a "$work/play/komande.avd"
check "files of any name come in" test -f "$work/play/story-notes.avd"
check "the story's settings are used" grep -qx theirs "$work/play/config.avd"
check "the position stays" test -f "$work/play/POZ1"

"$refresh" "$work/b" "$work/play"
check "the earlier story's files go" test ! -e "$work/play/12obj.avd"
check "... whatever their names" test ! -e "$work/play/story-notes.avd"
check "the next story's files come in" grep -qx b "$work/play/1spec.avd"
check "the settings stay when the story has none" grep -qx theirs "$work/play/config.avd"
check "the position stays" grep -qx position "$work/play/POZ1"
check "the list names the story's files" diff <(sort "$work/play/.story-files") \
  <(printf '%s\n' 1spec.avd komande.avd)

if ((failures > 0)); then
  exit 1
fi
echo "play folder: all passed"
