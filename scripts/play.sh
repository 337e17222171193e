#!/usr/bin/env bash
# Sets everything up, prepares a play folder with a story and plays it in the window.
# Usage: scripts/play.sh [STORY_DIR] [GAME_OPTIONS]
#   STORY_DIR holds a story's data files (*.avd), as `avd build` writes them; the default is the
#   bundled story, built from story/vran4. The play folder is play/ (kept between runs, with
#   the settings and the saved positions); install runs there the first time.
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
mkdir -p "$play"
for file in "$story"/*.avd; do
  # The player's own settings are made by install, never taken from the story.
  if [[ $(basename "$file") != config.avd ]]; then
    cp "$file" "$play/"
  fi
done
cd "$play"
if [[ ! -f config.avd ]]; then
  "$root/build/install/install_program"
fi
# The options after STORY_DIR go to the game as they are (game --help lists them).
exec "$root/build/game" "$@"
