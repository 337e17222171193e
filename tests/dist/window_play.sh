# Plays VRAN 4 in the real window on a private X display: starts Xvfb, runs a command that
# opens the game's window and types lines into it with xdotool. Sourced by the install and
# package tests.

xvfb_pid=

# Starts Xvfb on a free display, noted in DIR/display, and points DISPLAY at it.
start_display() {
  local dir=$1
  : > "$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
  xvfb_pid=$!
  local tries
  for ((tries = 0; tries < 100; ++tries)); do
    if [[ -s $dir/display ]]; then
      export DISPLAY=":$(head -n 1 "$dir/display")"
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  return 1
}

stop_display() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
    xvfb_pid=
  fi
}

# play_window OUT COMMAND... -- LINE...
# Runs COMMAND without a terminal (standard input /dev/null, output into OUT.stdout and
# OUT.stderr), waits for the window "VRAN 4", types each LINE and Enter ("{Space}" is the space
# bar alone, "{Key NAME}" the key xdotool names so, such as ctrl+z or Prior) and waits for the
# program's end. Its exit status is the program's, 124 when the
# window never came or the program did not end.
play_window() {
  local out=$1
  shift
  local command=()
  while [[ $1 != -- ]]; do
    command+=("$1")
    shift
  done
  shift
  "${command[@]}" < /dev/null > "$out.stdout" 2> "$out.stderr" &
  local pid=$!
  local window
  # Keys go to the window with the focus, which a window can take only once it is shown.
  if ! window=$(timeout 60 xdotool search --sync --onlyvisible --name '^VRAN 4$' 2> /dev/null |
                  head -n 1) || [[ -z $window ]]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    echo "The window \"VRAN 4\" did not open." >&2
    cat "$out.stderr" >&2
    return 124
  fi
  local tries
  for ((tries = 0; tries < 100; ++tries)); do
    xdotool windowfocus "$window" 2> /dev/null || true
    if [[ $(xdotool getwindowfocus 2> /dev/null) == "$window" ]]; then
      break
    fi
    sleep 0.1
  done
  # SDL takes the focus 200 ms after it sees it and drops typed text until then; the game
  # looks at its events every few milliseconds while the intro plays.
  sleep 1
  local line
  for line in "$@"; do
    if [[ $line == "{Space}" ]]; then
      xdotool key space
    elif [[ $line =~ ^\{Key\ (.+)\}$ ]]; then
      xdotool key "${BASH_REMATCH[1]}"
    else
      xdotool type --delay 15 -- "$line"
      xdotool key Return
    fi
  done
  for ((tries = 0; tries < 1200; ++tries)); do
    if ! kill -0 "$pid" 2> /dev/null; then
      break
    fi
    sleep 0.1
  done
  if kill -0 "$pid" 2> /dev/null; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    echo "The game did not end after its keys." >&2
    cat "$out.stderr" >&2
    return 124
  fi
  local status=0
  wait "$pid" || status=$?
  return "$status"
}
