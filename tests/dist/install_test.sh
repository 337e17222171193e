#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary DESTDIR, then the launcher with a
# temporary HOME plays it in the real window (a private Xvfb, keys typed by xdotool), keeps
# the story and the settings in the player's folder, keeps a saved position for the next run
# and keeps the player's files when the installed story is updated; story folders of unsafe
# names stay inside the data folder.
# Usage: install_test.sh BUILD_DIR GAMES_BINDIR STORIES_DIR   (the last two as installed)
set -euo pipefail

build=$1
games_bindir=$2
stories_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_play.sh"
source "$here/../shell_checks.sh"

for tool in Xvfb xdotool script; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIPPED: the install test needs $tool (scripts/setup.sh installs it)"
    exit 77
  fi
done

tmp=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$tmp"
}
trap cleanup EXIT

# Runs a command with no display to open a window on: the game then ends at once.
headless() {
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$@"
}

lacks() {
  ! grep -q -- "$1" "$2"
}

root=$tmp/root
DESTDIR=$root cmake --install "$build" > "$tmp/install.log"
launcher=$root$games_bindir/vran4
story=$root$stories_dir/vran4
avd=$(find "$root" -name vran4-avd -type f)
export HOME=$tmp/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
play=$HOME/.local/share/vran4/vran4
export SDL_AUDIODRIVER=dummy

check "--version names the version" grep -qx "vran4 [0-9.]*" <("$launcher" --version)
check "--help shows the usage" grep -q "^Usage: vran4" <("$launcher" --help)

# First run from the desktop: no terminal, so the settings are the defaults.
start_display "$tmp"
status=0
play_window "$tmp/first" "$launcher" -- "{Space}" "istok" "snimi poz1" "kraj" || status=$?
check "the first run ends with the game's quit (status $status)" test "$status" -eq 0
check "the farewell stays on the console" grep -q "NO CARRIER" "$tmp/first.stdout"
check "the first run says how to change the settings" grep -q "vran4 --setup" "$tmp/first.stderr"
for file in "$story"/*.avd; do
  check "the play folder holds ${file##*/}" cmp -s "$file" "$play/${file##*/}"
done
user=$(id -un | tr -cd ' -~' | cut -c1-11)
printf 'lowercaseInput 1\necho%s 1\nuserName %s\nsoundOn 1\n' Commands "$user" > "$tmp/defaults"
"$avd" config "$tmp/defaults" "$tmp/defaults.avd"
check "the default settings are written" cmp -s "$tmp/defaults.avd" "$play/config.avd"
check "the position is saved in the play folder" test -f "$play/POZ1"
cp -p "$play/POZ1" "$play/config.avd" "$tmp/"

# The second run loads the saved position (a room away from the start) and saves it again.
status=0
play_window "$tmp/second" "$launcher" -- "{Space}" "ucitaj poz1" "snimi poz2" "kraj" ||
  status=$?
check "the second run ends with the game's quit (status $status)" test "$status" -eq 0
# Positions are written with the clock's random numbers, so they are compared by what they
# hold: the headless runner loads each and tells its room, flags and carried objects.
position() {
  printf '{Space}\nucitaj %s\n' "$1" > "$tmp/load.keys"
  "$avd" run --dir "$play" "$tmp/load.keys" | grep -E "^= (room|flags|carried)"
}
position poz1 > "$tmp/poz1.state"
position poz2 > "$tmp/poz2.state"
check "the first run saved a room away from the start" grep -qx "= room 2" "$tmp/poz1.state"
check "the second run loads the saved position" diff "$tmp/poz1.state" "$tmp/poz2.state"
check "the second run keeps the saved position" cmp -s "$tmp/POZ1" "$play/POZ1"
check "the second run keeps the settings" cmp -s "$tmp/config.avd" "$play/config.avd"
check "the second run does not say the settings again" lacks "vran4 --setup" "$tmp/second.stderr"

# An update of the installed story: one data file rewritten, newer than the player's copy.
updated=$story/00txt.avd
"$avd" descramble "$updated" "$tmp/00txt.txt"
echo "Nova linija." >> "$tmp/00txt.txt"
"$avd" scramble "$tmp/00txt.txt" "$updated"
touch -d "+1 hour" "$updated"
# A copy the player changed after the story's stays.
"$avd" descramble "$play/01txt.avd" "$tmp/01txt.txt"
echo "Moja linija." >> "$tmp/01txt.txt"
"$avd" scramble "$tmp/01txt.txt" "$play/01txt.avd"
cp -p "$play/01txt.avd" "$tmp/"
cp -p "$play/POZ2" "$tmp/"
status=0
play_window "$tmp/third" "$launcher" -- "{Space}" "kraj" || status=$?
check "the run after the update ends with the game's quit (status $status)" test "$status" -eq 0
check "the updated data file is copied" cmp -s "$updated" "$play/00txt.avd"
check "a copy newer than the story's file stays" cmp -s "$tmp/01txt.avd" "$play/01txt.avd"
for file in POZ1 POZ2 config.avd; do
  check "the update keeps $file" cmp -s "$tmp/$file" "$play/$file"
done
stop_display

# The settings asked in a terminal on the first run, and again with vran4-setup.
terminal_story=$tmp/terminal
cp -r "$story" "$terminal_story"
printf 'mdigrac\nn' | headless script -qec "$(printf '%q ' "$launcher" "$terminal_story")" \
  /dev/null > "$tmp/terminal.log" 2>&1 || true
printf '\001\001\005igrac\0\0\0\0\0\0\0' > "$tmp/answers.avd"
check "the first run in a terminal asks the settings" \
  cmp -s "$tmp/answers.avd" "$HOME/.local/share/vran4/terminal/config.avd"
printf 'VNmarko\nd' | headless script -qec \
  "$(printf '%q ' "$root$games_bindir/vran4-setup" "$terminal_story")" /dev/null \
  > "$tmp/setup.log" 2>&1 || true
printf '\000\000\005marko\0\0\0\0\0\0\001' > "$tmp/answers.avd"
check "vran4-setup asks the settings again" \
  cmp -s "$tmp/answers.avd" "$HOME/.local/share/vran4/terminal/config.avd"
check "the game starts after the first settings" grep -q "Sorry, you need" "$tmp/terminal.log"
check "vran4-setup does not start the game" lacks "Sorry, you need" "$tmp/setup.log"

# The desktop entry's Settings action: vran4 --setup without a terminal opens one, here a
# stand-in for x-terminal-emulator that answers in a pseudo-terminal of its own.
mkdir -p "$tmp/bin"
cat > "$tmp/bin/x-terminal-emulator" << 'TERMINAL'
#!/bin/bash
[[ $1 == -e ]] && shift
printf '%s\n' "$*" > "$TERMINAL_LOG"
printf 'MNNana\nn\n' | script -qec "$(printf '%q ' "$@")" /dev/null
TERMINAL
chmod +x "$tmp/bin/x-terminal-emulator"
status=0
PATH=$tmp/bin:$PATH TERMINAL_LOG=$tmp/terminal.args headless "$launcher" --setup \
  "$terminal_story" < /dev/null > "$tmp/action.log" 2>&1 || status=$?
check "the Settings action ends well (status $status)" test "$status" -eq 0
check "the Settings action opens a terminal that waits after the answers" \
  grep -q -- "--setup --wait-after-setup -- $terminal_story" "$tmp/terminal.args"
printf '\001\000\004Nana\0\0\0\0\0\0\0\0' > "$tmp/answers.avd"
check "the Settings action asks the settings in the terminal" \
  cmp -s "$tmp/answers.avd" "$HOME/.local/share/vran4/terminal/config.avd"

# Story folders of awkward names: each plays in one folder of safe characters inside the data
# folder, and no name is run as shell code. Without a display the game ends at once.
data=$tmp/data
names=('x:x' '.hidden:hidden' 'a b;c:a_b_c' '$(touch pwned):__touch_pwned_' '`touch pwned`:_touch_pwned_'
       '...:story' 'rel:rel')
mkdir -p "$tmp/stories/inner"
for case in "${names[@]}"; do
  name=${case%%:*}
  cp -r "$story" "$tmp/stories/$name"
done
cd "$tmp/stories/inner"
for case in "${names[@]}"; do
  name=${case%%:*}
  expected=${case#*:}
  XDG_DATA_HOME="$data" headless "$launcher" "../$name" < /dev/null > /dev/null 2>&1 || true
  check "story folder \"$name\" plays in $expected" test -f "$data/vran4/$expected/komande.avd"
done
check "no story name runs as code" test -z "$(find "$tmp" -name pwned)"
check "the play folders stay in the data folder" \
  test "$(find "$data" -mindepth 1 -maxdepth 1)" = "$data/vran4"
check "the play folders are one level deep" test -z "$(find "$data/vran4" -mindepth 2 -type d)"
XDG_DATA_HOME=relative/path headless "$launcher" "../rel" < /dev/null > /dev/null 2>&1 || true
check "a relative XDG_DATA_HOME is ignored" test -f "$HOME/.local/share/vran4/rel/komande.avd"
check "a relative XDG_DATA_HOME writes nothing here" test ! -e relative
status=0
"$launcher" "$tmp/none" < /dev/null > /dev/null 2> "$tmp/none.stderr" || status=$?
check "a missing STORY_DIR is refused (status $status)" test "$status" -eq 2
check "a missing STORY_DIR is named" grep -q "no such folder" "$tmp/none.stderr"

# The installed story tool names itself as installed and plays a source with the installed game.
check "vran4-avd --version names the tool and the version" \
  grep -qx "vran4-avd [0-9.]*" <("$avd" --version)
check "vran4-avd's messages name it" grep -q "^vran4-avd: " <("$avd" check "$tmp/none" 2>&1)
"$avd" new "$tmp/mystory" > /dev/null
headless "$avd" play "$tmp/mystory" < /dev/null > "$tmp/avd-play.log" 2>&1 || true
check "vran4-avd play starts the installed game" grep -q "Sorry, you need" "$tmp/avd-play.log"

if ((failures > 0)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "The installed game plays, keeps the player's files and its folders."
