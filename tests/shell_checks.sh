# The checks of the shell tests: a check that fails is reported by what it checks and counted,
# and the test goes on with the next one. Sourced by the installed tree's and the package's
# tests, which end with status 1 when `failures` is above 0.

failures=0

# check WHAT COMMAND [ARGUMENT ...]: runs the command; when it fails, says WHAT failed.
check() {
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

# lacks TEXT FILE: FILE does not hold TEXT.
lacks() {
  ! grep -q -- "$1" "$2"
}

# needs_tools TEST TOOL...: ends TEST as skipped (status 77) when one of the tools is missing.
needs_tools() {
  local test=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIPPED: $test needs $tool (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}
