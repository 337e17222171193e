# The checks of the shell tests: a check that fails is reported by what it checks and counted,
# and the test goes on with the next one. Sourced by the install and package tests,
# which end with status 1 when `failures` is above 0.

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
