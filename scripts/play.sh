#!/usr/bin/env bash
# Sets everything up, prepares a play folder with a story and plays it in the window.
# Usage: scripts/play.sh [--setup] [STORY_DIR | STORY.vran] [GAME_OPTIONS]
#   STORY_DIR holds a story's data files (*.avd), as `avd build` writes them, STORY.vran is a
#   story package, as `avd pack` writes it; the default is the bundled story, built from
#   story/vran4. Each story is played in a folder of its own under plays/ (plays/vran4/ for the
#   bundled story, the IFID for a package, the folder's name and a digest of its real path for
#   any other), named, refreshed and given its settings by the launcher's program, as the
#   installed vran4 does: the positions and the settings stay there between runs, and install
#   asks the settings the first time. --setup asks them again and ends.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/game"
usage() {
  sed -n '3,10s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

story="$root/build/story/vran4"
launch=(--bundled)
setup=()
while (($# > 0)); do
  case $1 in
    --setup) setup=(--setup) ;;
    --help) sed -n '3,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
    --*) break ;;  # the game's options, which the game checks
    -*) usage ;;
    *)
      ((${#launch[@]} == 0)) && usage  # one story only
      story=$1
      launch=()
      ;;
  esac
  shift
done
if [[ -f "$story/story.txt" && ! -f "$story/komande.avd" ]]; then
  echo "$story is a story's source folder: build it first (build/tools/avd/avd build $story OUT)" >&2
  exit 2
fi

"$root/scripts/setup.sh"
cmake --build "$root/build" --target game install_program launch story > /dev/null
# The launcher's program checks the game's options (with the game's own reader, and its
# --no-speak) before anything is prepared.
exec "$root/build/launcher/launch" --as scripts/play.sh --plays "$root/plays" \
  --game "$game" --install "$root/build/install/install_program" \
  "${launch[@]}" ${setup[@]+"${setup[@]}"} --story "$story" -- "$@"
