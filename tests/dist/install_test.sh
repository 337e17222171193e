#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary DESTDIR, then the launcher with a
# temporary HOME plays it in the real window (a private Xvfb, keys typed by xdotool), keeps
# the story and the settings in the player's folder, keeps a saved position for the next run
# and keeps the player's files when the installed story is updated; every game is recorded in
# the play folder's sessions, which keep the last 20, and the recordings replay; speech is a
# setting kept; every story plays in a folder of its own inside the data folder, kept whole by
# its content; the launcher's own errors are said; launchers at once all play; story packages
# play in folders named by their IFIDs, also through the desktop entry's command; nothing is
# written through a link nor read from anything but a plain file.
# Usage: install_test.sh BUILD_DIR GAMES_BINDIR STORIES_DIR   (the last two as installed)
set -euo pipefail

build=$1
games_bindir=$2
stories_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_play.sh"
source "$here/../shell_checks.sh"

needs_tools "the install test" Xvfb xdotool script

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
# Speech goes to no server: the game then says so, and starts none of its own.
export SPEECHD_ADDRESS=unix_socket:$tmp/no-speech-server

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
sessions=("$play"/sessions/*.keys)
check "the game is recorded in the play folder's sessions" \
  test "${#sessions[@]}" -eq 1 -a -f "${sessions[0]}"
check "... named by its start" grep -qE '/[0-9]{8}T[0-9]{6}Z-01\.keys$' <<< "${sessions[0]}"
check "the recording ends where the game did" grep -qx "# expect end exit 0" "${sessions[0]}"
check "the recording replays under vran4-avd test" "$avd" test "$story" "${sessions[0]}"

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
check "the second run is recorded beside the first" test "$(ls "$play/sessions" | wc -l)" -eq 2

# An update of the installed story: one data file rewritten, with an older time than the
# player's copy (a package rebuilt of the same version), and copies the player damaged.
updated=$story/00txt.avd
"$avd" descramble "$updated" "$tmp/00txt.txt"
echo "Nova linija." >> "$tmp/00txt.txt"
"$avd" scramble "$tmp/00txt.txt" "$updated"
touch -d "-1 year" "$updated"
: > "$play/objekti.avd"
head -c 300 /dev/urandom > "$play/1spec.avd"
cp -p "$play/POZ2" "$tmp/"
status=0
play_window "$tmp/third" "$launcher" -- "{Space}" "kraj" || status=$?
check "the run after the update ends with the game's quit (status $status)" test "$status" -eq 0
check "the updated data file is copied, whatever its time" cmp -s "$updated" "$play/00txt.avd"
check "an emptied copy is repaired" cmp -s "$story/objekti.avd" "$play/objekti.avd"
check "a copy of random bytes is repaired" cmp -s "$story/1spec.avd" "$play/1spec.avd"
for file in POZ1 POZ2 config.avd; do
  check "the update keeps $file" cmp -s "$tmp/$file" "$play/$file"
done
stop_display

# The sessions keep the last 20: the 21st start removes the oldest, and never a file of the
# player's. Without a display the game ends at once, recorded all the same.
count=$(find "$play/sessions" -name '*.keys' | wc -l)
for ((second = 10; count < 20; ++second, ++count)); do
  printf 'old' > "$play/sessions/20200101T0000${second}Z-01.keys"
done
printf 'mine' > "$play/sessions/moja.keys"
headless "$launcher" < /dev/null > "$tmp/21st.stdout" 2>&1 || true
session_names() {
  find "$play/sessions" -maxdepth 1 -regextype egrep -regex '.*/[0-9]{8}T[0-9]{6}Z-[0-9]{2}\.keys'
}
check "the sessions keep 20" test "$(session_names | wc -l)" -eq 20
check "the 21st start removes the oldest" test ! -e "$play/sessions/20200101T000010Z-01.keys"
check "... and keeps the one after it" test -e "$play/sessions/20200101T000011Z-01.keys"
check "the 21st start is recorded" grep -q "^# A session of VRAN 4" "$(session_names | sort | tail -n 1)"
check "a file of the player's among the sessions stays" grep -qx mine "$play/sessions/moja.keys"

# A file named for the recording or the transcript, in either spelling, is named from where the
# player started: no session is recorded into the play folder then.
mkdir -p "$tmp/here"
before=$(session_names | wc -l)
(cd "$tmp/here" && headless "$launcher" --record bug.keys --transcript=log.txt < /dev/null \
   > /dev/null 2>&1) || true
(cd "$tmp/here" && headless "$launcher" --record=bug2.keys --transcript log2.txt < /dev/null \
   > /dev/null 2>&1) || true
for file in bug.keys bug2.keys; do
  check "--record names $file where the player is" grep -q "^# A session of VRAN 4" \
    "$tmp/here/$file"
done
for file in log.txt log2.txt; do
  check "--transcript names $file where the player is" test -f "$tmp/here/$file"
done
check "a recording named by the player is the only one" test "$(session_names | wc -l)" -eq "$before"

# Speech is kept as the launcher's setting: once asked for, every game speaks (here it finds no
# server, and says so), until it is turned off.
speaks() {
  headless "$launcher" "$@" < /dev/null > /dev/null 2> "$tmp/speech.stderr" || true
  grep -q "no speech" "$tmp/speech.stderr"
}
check "no speech unless asked for" test ! -e "$HOME/.local/share/vran4/launcher.conf"
check "--speak speaks" speaks --speak
check "--speak is kept" grep -qx "speak 1" "$HOME/.local/share/vran4/launcher.conf"
check "the next game speaks without --speak" speaks
silent() {
  ! speaks "$@"
}
check "--no-speak speaks no more" silent --no-speak
check "... nor the next game" silent

# The settings asked in a terminal on the first run, and again with vran4-setup.
terminal_story=$tmp/terminal
cp -r "$story" "$terminal_story"
printf 'mdigrac\nn' | headless script -qec "$(printf '%q ' "$launcher" "$terminal_story")" \
  /dev/null > "$tmp/terminal.log" 2>&1 || true
printf '\001\001\005igrac\0\0\0\0\0\0\0' > "$tmp/answers.avd"
terminal_play=$(echo "$HOME"/.local/share/vran4/terminal-*)
check "the first run in a terminal asks the settings" \
  cmp -s "$tmp/answers.avd" "$terminal_play/config.avd"
printf 'VNmarko\ndxd' | headless script -qec \
  "$(printf '%q ' "$root$games_bindir/vran4-setup" "$terminal_story")" /dev/null \
  > "$tmp/setup.log" 2>&1 || true
printf '\000\000\005marko\0\0\0\0\0\0\001' > "$tmp/answers.avd"
check "vran4-setup asks the settings again" cmp -s "$tmp/answers.avd" "$terminal_play/config.avd"
check "vran4-setup asks for speech after them" \
  grep -q "Zelis li zvuk? (d/n)d.*Zelis li da igra cita tekst naglas? (d/n)d" \
  <(tr -d '\r\n' < "$tmp/setup.log")
check "vran4-setup keeps the answer" grep -qx "speak 1" "$HOME/.local/share/vran4/launcher.conf"
headless "$launcher" --no-speak "$terminal_story" < /dev/null > /dev/null 2>&1 || true
check "the game starts after the first settings" grep -q "Sorry, you need" "$tmp/terminal.log"
check "vran4-setup does not start the game" lacks "Sorry, you need" "$tmp/setup.log"

# The desktop entry's Settings action: vran4 --setup without a terminal opens one, here a
# stand-in for x-terminal-emulator that answers in a pseudo-terminal of its own.
mkdir -p "$tmp/bin"
cat > "$tmp/bin/x-terminal-emulator" << 'TERMINAL'
#!/bin/bash
[[ $1 == -e ]] && shift
printf '%s\n' "$*" > "$TERMINAL_LOG"
printf 'MNNana\nnn\n' | script -qec "$(printf '%q ' "$@")" /dev/null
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
  cmp -s "$tmp/answers.avd" "$terminal_play/config.avd"

# The Settings action with no terminal to open: said as the launcher's error, and nothing made.
mkdir -p "$tmp/nobin"
ln -s "$(command -v readlink)" "$tmp/nobin/readlink"
status=0
XDG_DATA_HOME=$tmp/no-terminal-data headless env PATH="$tmp/nobin" "$launcher" --setup \
  "$terminal_story" < /dev/null > /dev/null 2> "$tmp/no-terminal.stderr" || status=$?
check "the Settings action without a terminal to open is refused (status $status)" \
  test "$status" -eq 2
check "... saying how to ask them" grep -qx \
  "vran4: no terminal to ask the settings in; run vran4 --setup in one" "$tmp/no-terminal.stderr"
check "... and making no play folder" test ! -e "$tmp/no-terminal-data"

# Story folders of awkward names: each plays in one folder of safe characters and a digest
# inside the data folder, and no name is run as shell code. Without a display the game ends
# at once.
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
  check "story folder \"$name\" plays in $expected-DIGEST" \
    test "$(echo "$data/vran4/$expected"-????????/komande.avd)" != \
    "$data/vran4/$expected-????????/komande.avd"
done
check "no story name runs as code" test -z "$(find "$tmp" -name pwned)"
check "the play folders stay in the data folder" \
  test "$(find "$data" -mindepth 1 -maxdepth 1)" = "$data/vran4"
check "the play folders are one level deep" \
  test -z "$(find "$data/vran4" -mindepth 2 -type d ! -path "$data/vran4/*/sessions")"
XDG_DATA_HOME=relative/path headless "$launcher" "../rel" < /dev/null > /dev/null 2>&1 || true
check "a relative XDG_DATA_HOME is ignored" \
  test -f "$(echo "$HOME"/.local/share/vran4/rel-*/komande.avd)"
check "a relative XDG_DATA_HOME writes nothing here" test ! -e relative
status=0
HOME=relhome headless "$launcher" "../rel" < /dev/null > /dev/null 2> "$tmp/relhome.stderr" ||
  status=$?
check "a relative HOME is refused (status $status)" test "$status" -eq 2
check "a relative HOME is named" grep -q "HOME is not an absolute path (relhome)" \
  "$tmp/relhome.stderr"
check "a relative HOME writes nothing here" test ! -e relhome
status=0
"$launcher" "$tmp/none" < /dev/null > /dev/null 2> "$tmp/none.stderr" || status=$?
check "a missing STORY_DIR is refused (status $status)" test "$status" -eq 2
check "a missing STORY_DIR is named" grep -q "no such folder" "$tmp/none.stderr"
cd "$tmp"

# Plays the story folder headless with the data folder $data; the game's lines go to OUT.
play_headless() {
  local out=$1
  shift
  XDG_DATA_HOME="$data" headless "$launcher" "$@" < /dev/null > "$out.stdout" 2> "$out.stderr"
}
# Two stories in folders named data, and one in a folder named vran4: each its own folder, none
# the bundled one's; a file one story drops goes from its folder, the player's files stay.
rm -rf "$data"
for folder in first/data second/data other/vran4; do
  mkdir -p "$tmp/$folder"
  cp "$story"/*.avd "$tmp/$folder/"
done
printf 'drugi\r\n' > "$tmp/second/data/00txt.avd"
printf 'treci\r\n' > "$tmp/other/vran4/00txt.avd"
play_headless "$tmp/bundled"
for folder in first/data second/data other/vran4; do
  play_headless "$tmp/story" "$tmp/$folder"
  check "$folder starts its game" grep -q "Sorry, you need" "$tmp/story.stdout"
done
first=("$data"/vran4/data-????????)
check "two stories in folders named data play in two folders" test "${#first[@]}" -eq 2
for folder in "${first[@]}"; do
  if cmp -s "$folder/00txt.avd" "$tmp/second/data/00txt.avd"; then
    second_play=$folder
  else
    first_play=$folder
  fi
done
# Without two folders the checks below go on with empty stand-ins, and fail.
first_play=${first_play:-$tmp/no-first-play}
second_play=${second_play:-$tmp/no-second-play}
mkdir -p "$first_play" "$second_play"
check "the first data story's folder holds its files" \
  cmp -s "$first_play/00txt.avd" "$tmp/first/data/00txt.avd"
check "the second data story's folder holds its files" \
  cmp -s "$second_play/00txt.avd" "$tmp/second/data/00txt.avd"
check "a story in a folder named vran4 plays in a folder of its own" \
  test -f "$(echo "$data"/vran4/vran4-????????/00txt.avd)"
check "the bundled story's folder keeps the bundled story" \
  cmp -s "$story/00txt.avd" "$data/vran4/vran4/00txt.avd"
printf 'mine' > "$first_play/POZ1"
printf '\001\000\004mine\0\0\0\0\0\0\0\001' > "$first_play/config.avd"
cp -p "$first_play/POZ1" "$first_play/config.avd" "$tmp/"
rm "$tmp/first/data/13txt.avd"
play_headless "$tmp/dropped" "$tmp/first/data"
check "a data file the story dropped goes" test ! -e "$first_play/13txt.avd"
check "the second data story keeps it" test -f "$second_play/13txt.avd"
for file in POZ1 config.avd; do
  check "the player's $file stays byte for byte" cmp -s "$tmp/$file" "$first_play/$file"
done

# Settings of the wrong size: said, with how to ask them again; the game is not started.
printf '\001\001\005igr' > "$first_play/config.avd"
status=0
play_headless "$tmp/short" "$tmp/first/data" || status=$?
check "short settings are refused (status $status)" test "$status" -eq 2
check "short settings are said with vran4 --setup" \
  grep -q "config.avd holds 6 bytes where the settings take 15; vran4 --setup asks them again" \
  "$tmp/short.stderr"
check "short settings start no game" lacks "Sorry, you need" "$tmp/short.stdout"
cp -p "$tmp/config.avd" "$first_play/config.avd"

# Story packages: one story under two file names plays in one folder named by its IFID, beside
# its data files its pronunciation list and its record; a second story in another; the
# installed story's package in the bundled story's folder. The desktop entry's command line,
# as a file manager runs it for a double-click, plays a package too.
rm -rf "$data"
mkdir -p "$tmp/packages"
"$avd" new "$tmp/packed" > /dev/null
"$avd" pack "$tmp/packed" "$tmp/packages/prica.vran"
cp "$tmp/packages/prica.vran" "$tmp/packages/Prica (kopija).vran"
"$avd" new "$tmp/other-packed" > /dev/null
"$avd" pack "$tmp/other-packed" "$tmp/packages/druga.vran"
for package in prica.vran "Prica (kopija).vran" druga.vran; do
  play_headless "$tmp/package" "$tmp/packages/$package"
  check "$package starts its game" grep -q "Sorry, you need" "$tmp/package.stdout"
done
ifids=("$data"/vran4/????????-????-????-????-????????????)
check "two stories in three packages play in two folders, not ${#ifids[@]}" test "${#ifids[@]}" -eq 2
for folder in "${ifids[@]}"; do
  check "the play folder ${folder##*/} is named by its story's IFID" \
    grep -q "<ifid>${folder##*/}</ifid>" "$folder/story.iFiction"
  check "the play folder ${folder##*/} holds the story's data files" test -f "$folder/komande.avd"
done
play_headless "$tmp/bundled-package" "$root$stories_dir/vran4.vran"
check "the installed story's package plays in the bundled story's folder" \
  cmp -s "$story/komande.avd" "$data/vran4/vran4/komande.avd"
check "... and brings its record there" grep -q "<title>VRAN 4</title>" \
  "$data/vran4/vran4/story.iFiction"
check "... and its pronunciation list" cmp -s "$story/izgovor.avd" "$data/vran4/vran4/izgovor.avd"
check "no other folder is made for it" test "$(find "$data/vran4" -mindepth 1 -maxdepth 1 | wc -l)" -eq 3
exec_line=$(sed -n 's/^Exec=//p' "$(find "$root" -name vran4.desktop)" | head -n 1)
check "the desktop entry's command takes the file it opens" test "${exec_line##* }" = %f
rm -rf "$data"
XDG_DATA_HOME="$data" headless "$root${exec_line% %f}" "$tmp/packages/druga.vran" < /dev/null \
  > "$tmp/double-click.stdout" 2>&1 || true
check "the desktop entry's command plays the package it is given" \
  grep -q "Sorry, you need" "$tmp/double-click.stdout"
check "... in the folder of its IFID" test -f "$(echo "$data"/vran4/*-*-*-*-*/komande.avd)"
status=0
play_headless "$tmp/bad-package" "$tmp/first/data/00txt.avd" || status=$?
check "a file that is no story package is refused (status $status)" test "$status" -eq 2
check "... naming it and what is wrong" grep -q "00txt.avd: not a zip file" "$tmp/bad-package.stderr"

# The installed story tool makes a story one HTML file with the installed web page, where the
# tree has one (its web build needs emscripten); without one it says where a page comes from.
page_dir=$(find "$root" -type d -path '*/vran4/page' | head -n 1)
status=0
"$avd" page "$tmp/packed" "$tmp/one.html" 2> "$tmp/page.stderr" || status=$?
if [[ -n $page_dir ]]; then
  check "vran4-avd page writes the story with the installed page (status $status)" \
    grep -q "<title>Svetionik</title>" "$tmp/one.html"
else
  check "without a web page vran4-avd page fails (status $status)" test "$status" -eq 1
  check "... saying where a page comes from" grep -q "the page is built where emscripten is" "$tmp/page.stderr"
fi

# Four launchers at once on a fresh folder (a double click, twice): every one starts its game.
rm -rf "$data"
pids=()
for run in 1 2 3 4; do
  play_headless "$tmp/together$run" &
  pids+=($!)
done
for run in 1 2 3 4; do
  status=0
  wait "${pids[$((run - 1))]}" || status=$?
  check "launcher $run of four at once ends well (status $status)" test "$status" -eq 0
  check "launcher $run of four at once starts its game" grep -q "Sorry, you need" \
    "$tmp/together$run.stdout"
done
check "the four launchers leave one whole play folder" \
  cmp -s "$story/komande.avd" "$data/vran4/vran4/komande.avd"
check "... and no temporary file" test -z "$(find "$data" -name 'vr*.tmp' -o -name '.*.new')"

# Links planted at every name the launcher writes, leading to files outside: the files there
# stay, and the names get plain files of their own.
victim=$tmp/victim
printf 'victim' > "$victim"
bundled_play=$data/vran4/vran4
rm -rf "$bundled_play"
mkdir -p "$bundled_play"
for file in "$story"/*.avd config.avd .story-files; do
  base=${file##*/}
  ln -s "$victim" "$bundled_play/.$base.new"
done
ln -s "$victim" "$bundled_play/komande.avd"
ln -s "$victim" "$bundled_play/.story-files"
play_headless "$tmp/planted"
check "a launcher among planted links starts its game" grep -q "Sorry, you need" \
  "$tmp/planted.stdout"
check "nothing is written through a planted link" test "$(cat "$victim")" = victim
check "a link at a data file's name is replaced by the file" \
  test -f "$bundled_play/komande.avd" -a ! -L "$bundled_play/komande.avd"
check "... with the story's bytes" cmp -s "$story/komande.avd" "$bundled_play/komande.avd"
check "the settings are a file of their own" test ! -L "$bundled_play/config.avd"

# A story folder holding a data file linked to /dev/zero and a FIFO: neither is taken, and the
# game starts at once.
odd=$tmp/odd/story
mkdir -p "$odd"
cp "$story"/*.avd "$odd/"
ln -s /dev/zero "$odd/50txt.avd"
mkfifo "$odd/51txt.avd"
# Files of at most 100 MB: a launcher that copied the device would fill the disk otherwise.
(ulimit -f 204800 && play_headless "$tmp/odd" "$odd") || true
check "a story with a device link and a FIFO starts its game" \
  grep -q "Sorry, you need" "$tmp/odd.stdout"
odd_play=$(echo "$data"/vran4/story-????????)
check "the device link is not copied" test ! -e "$odd_play/50txt.avd"
check "the FIFO is not copied" test ! -e "$odd_play/51txt.avd"
check "what is passed over is said" grep -q "50txt.avd (a link) is passed over" "$tmp/odd.stderr"

# A story folder with its author's settings in other cases: they are never copied, and the
# player gets settings of their own.
authored=$tmp/authored/story
mkdir -p "$authored"
cp "$story"/*.avd "$authored/"
printf 'theirs' > "$authored/Config.avd"
printf 'THEIRS' > "$authored/CONFIG.AVD"
rm -rf "$data"
play_headless "$tmp/authored" "$authored" || true
check "a story's settings in other cases are never copied" \
  test -z "$(find "$data" -iname config.avd ! -name config.avd)"
check "the player's settings are the launcher's defaults" \
  cmp -s "$tmp/defaults.avd" "$(find "$data" -name config.avd)"

# A story folder of a name beyond ASCII has one play folder, whatever the locale.
mkdir -p "$tmp/locale/st-ü"
cp "$story"/*.avd "$tmp/locale/st-ü/"
for locale in C C.UTF-8; do
  LC_ALL=$locale play_headless "$tmp/locale" "$tmp/locale/st-ü"
done
check "a name beyond ASCII gives one play folder in every locale" \
  test "$(find "$data/vran4" -maxdepth 1 -name 'st-*' | wc -l)" -eq 1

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
