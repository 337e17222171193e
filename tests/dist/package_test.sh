#!/usr/bin/env bash
# The Debian package on this machine: builds it (scripts/package.sh, lintian included),
# installs it with apt, runs vran4 --version, asks the desktop the type of the installed story
# package and plays a short game in the real window (a private Xvfb) with a temporary HOME,
# removes it and checks that nothing of it is left outside the player's folder. The package is
# removed again however the test ends.
# Needs root (or sudo without a password); skips with a message where it cannot run.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/dist/window_play.sh"
source "$root/tests/shell_checks.sh"

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! sudo -n true 2> /dev/null; then
    echo "SKIPPED: the package test installs into /usr and needs root or sudo without a password"
    exit 0
  fi
  sudo=(sudo -n)
fi
if dpkg-query -W -f='${Status}' vran4 2> /dev/null | grep -q "ok installed"; then
  echo "SKIPPED: vran4 is installed on this machine already; the test would remove it"
  exit 0
fi

tmp=$(mktemp -d)
installed=false
# apt and dpkg wait for the lock while another installation runs.
apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}
remove_package() {
  if $installed; then
    apt_get purge vran4 > "$tmp/purge.log" 2>&1 || cat "$tmp/purge.log" >&2
    installed=false
  fi
}
cleanup() {
  stop_display
  remove_package
  rm -rf "$tmp"
}
trap cleanup EXIT
trap "exit 130" INT TERM

# The build's log and lintian's report are shown; the last line names the package.
"$root/scripts/package.sh" | tee "$tmp/package.log"
deb=$(tail -n 1 "$tmp/package.log")
version=$(dpkg-deb -f "$deb" Version)

installed=true
apt_get install "$deb" > "$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log" >&2
  echo "FAILED: apt-get install $deb" >&2
  exit 1
}
dpkg-query -L vran4 > "$tmp/owned"

# Debian's PATH for players holds /usr/games.
players_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
check "vran4 --version is $version" \
  test "$(PATH=$players_path vran4 --version)" = "vran4 $version"
check "the desktop entry starts the installed launcher" \
  grep -qx "Exec=/usr/games/vran4 %f" /usr/share/applications/vran4.desktop
# The shared MIME database's trigger has taken the type of story packages.
actual=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME="$tmp/data" \
  XDG_DATA_DIRS=/usr/local/share:/usr/share xdg-mime query filetype \
  /usr/share/games/vran4/stories/vran4.vran)
check "the installed vran4.vran is application/x-vran4-story, not $actual" \
  test "$actual" = application/x-vran4-story

export HOME=$tmp/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
export SDL_AUDIODRIVER=dummy
start_display "$tmp"
status=0
PATH=$players_path play_window "$tmp/play" vran4 -- "{Space}" "istok" "snimi poz1" "kraj" ||
  status=$?
stop_display
check "the installed game plays and quits (status $status)" test "$status" -eq 0
play=$HOME/.local/share/vran4/vran4
for file in komande.avd config.avd POZ1; do
  check "the player's folder holds $file" test -f "$play/$file"
done

remove_package
check "the package is gone" \
  test -z "$(dpkg-query -W -f='${Status}' vran4 2> /dev/null | grep "installed")"
while read -r path; do
  if [[ -f $path || -L $path ]]; then
    check "$path is removed" false
  fi
done < "$tmp/owned"
left=$(find /usr /etc /var/lib /opt -name '*vran4*' 2> /dev/null || true)
check "nothing named vran4 is left: $left" test -z "$left"
check "the player's folder stays" test -f "$play/POZ1"

if ((failures > 0)); then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "The package $deb installs, plays and removes cleanly."
