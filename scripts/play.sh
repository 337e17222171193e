#!/usr/bin/env bash
# Sets everything up, prepares a play folder with a story and plays it in the window.
# Usage: scripts/play.sh [STORY_DIR] [GAME_OPTIONS]
#   STORY_DIR holds a story's data files (*.avd), as `avd build` writes them; the default is the
#   bundled story, built from story/vran4. The play folder is play/: it keeps the saved positions
#   and the settings between runs and gets the story's files fresh each time (those of an earlier
#   story go). The settings are STORY_DIR/config.avd when there is one; otherwise install asks
#   for them the first time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake --build "$root/build" --target game install_program story > /dev/null
story="$root/build/story/vran4"
if [[ $# -gt 0 && $1 != --* ]]; then
  story=$1
  shift
fi
play="$root/play"
if [[ -f "$story/story.txt" && ! -f "$story/komande.avd" ]]; then
  echo "$story is a story's source folder: build it first (build/tools/avd/avd build $story OUT)" >&2
  exit 2
fi
"$root/scripts/play-folder.sh" "$story" "$play"
cd "$play"
if [[ ! -f config.avd ]]; then
  "$root/build/install/install_program"
fi
# The options after STORY_DIR go to the game as they are (game --help lists them).
exec "$root/build/game" "$@"
