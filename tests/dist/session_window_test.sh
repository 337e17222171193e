#!/usr/bin/env bash
# A session in the real window (a private Xvfb, keys typed by xdotool) recorded with
# game --record and written out with --transcript: the recording replays under avd test to the
# same end, avd run's window lines for it are the transcript's, and on a changed story the
# replay warns. With --speak and no speech server the game plays silently and says so once.
# Usage: session_window_test.sh GAME AVD STORY_SOURCE BUILT_STORY
set -euo pipefail

game=$1
avd=$2
source_dir=$3
built=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_play.sh"
source "$here/../shell_checks.sh"

needs_tools "the recording test" Xvfb xdotool

tmp=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$tmp"
}
trap cleanup EXIT

# A play folder of the built story, with settings of its own.
fresh_folder() {
  mkdir -p "$1"
  cp "$built"/*.avd "$1"/
  rm -f "$1/config.avd"
  printf 'lowercaseInput 0\nechoCommands 1\nuserName Snimatelj\nsoundOn 0\n' > "$tmp/settings"
  "$avd" config "$tmp/settings" "$1/config.avd"
}

play=$tmp/play
fresh_folder "$play"
export SDL_AUDIODRIVER=dummy
start_display "$tmp"
status=0
(cd "$play" && play_window "$tmp/window" "$game" --record "$tmp/session.keys" \
   --transcript "$tmp/transcript.txt" -- \
   "{Space}" "pricaj" "ispitaj novcanik" "otvori fioku" "{Key Prior}" "{Key Next}" \
   "ispitaj krevet" "{Key ctrl+z}" "uzmi disketu" "kraj") || status=$?
check "the game ends with its quit (status $status)" test "$status" -eq 0
check "the recording says where the session ended" grep -qx "# expect end exit 0" \
  "$tmp/session.keys"
check "the recording keeps the undo and the looking back" grep -q "{Undo}" "$tmp/session.keys"
check "the recording keeps PgUp" grep -q "{PgUp}" "$tmp/session.keys"
check "the intro's key comes after the wait for it" grep -qE "^\{Wait [0-9]+\}\{Space\}$" \
  "$tmp/session.keys"
check "the recording keeps the settings" grep -qx \
  "# settings lowercaseInput 0 echoCommands 1 soundOn 0 userName Snimatelj" "$tmp/session.keys"
check "the recording replays under avd test to the same end" \
  "$avd" test "$source_dir" "$tmp/session.keys"

replay=$tmp/replay
fresh_folder "$replay"
"$avd" run --dir "$replay" "$tmp/session.keys" > "$tmp/run.out" 2> "$tmp/run.err"
sed -n 's/^| //p' "$tmp/run.out" > "$tmp/run.lines"
check "the transcript is avd run's window lines" cmp "$tmp/transcript.txt" "$tmp/run.lines"
check "the transcript holds the undo's line" grep -qx '\$Vraceno na stanje pre poslednje komande.' \
  "$tmp/transcript.txt"
check "a replay on the same story does not warn" lacks "another story" "$tmp/run.err"

changed=$tmp/changed
fresh_folder "$changed"
printf 'x' >> "$changed/01txt.avd"
"$avd" run --dir "$changed" "$tmp/session.keys" > /dev/null 2> "$tmp/changed.err"
check "a replay on a changed story warns" grep -q "recorded on another story" "$tmp/changed.err"

silent=$tmp/silent
fresh_folder "$silent"
status=0
# Under AddressSanitizer the stack of what speech-dispatcher's library keeps is taken whole,
# so that its suppression finds it.
(cd "$silent" && SPEECHD_ADDRESS="unix_socket:$tmp/no-server" \
   ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
   play_window "$tmp/silent" "$game" --speak -- "{Space}" "{Key F11}" "gledaj" "kraj") ||
  status=$?
check "without a speech server the game plays (status $status)" test "$status" -eq 0
check "without a speech server the game says so once" \
  test "$(grep -c "no speech" "$tmp/silent.stderr")" -eq 1
check "the speech key reaches no game" grep -q "NO CARRIER" "$tmp/silent.stdout"

if ((failures > 0)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "A session in the window replays from its recording to the same end."
