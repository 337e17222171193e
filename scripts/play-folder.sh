#!/usr/bin/env bash
# Refreshes a play folder with the data files of a story, for scripts/play.sh.
# Usage: scripts/play-folder.sh STORY_DIR PLAY_DIR
#   The files an earlier story left in PLAY_DIR go (they are listed in PLAY_DIR/.story-files;
#   a folder from before that list loses the files named like a story's data files), the
#   story's *.avd files come in, and so does STORY_DIR/config.avd when there is one. The saved
#   positions and, when the story brings none, the player's config.avd stay.
set -euo pipefail

story=$1
play=$2
list="$play/.story-files"
mkdir -p "$play"

remove_in_play() {
  local name=$1
  if [[ -n $name && $name != */* && $name != config.avd && -f "$play/$name" ]]; then
    rm -f -- "$play/$name"
  fi
}

if [[ -f $list ]]; then
  while IFS= read -r name; do
    remove_in_play "$name"
  done < "$list"
else
  shopt -s nullglob
  for path in "$play"/{komande,objekti,poeni,potpis,pic1,pic1herc}.avd "$play"/*obj.avd \
              "$play"/1spec.avd "$play"/[123]room.avd "$play"/[0-9][0-9]txt.avd; do
    remove_in_play "$(basename "$path")"
  done
  shopt -u nullglob
fi

: > "$list.new"
for path in "$story"/*.avd; do
  [[ -f $path ]] || continue
  name=$(basename "$path")
  cp -- "$path" "$play/$name"
  if [[ $name != config.avd ]]; then
    printf '%s\n' "$name" >> "$list.new"
  fi
done
mv -- "$list.new" "$list"
