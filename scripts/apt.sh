# The Debian packages of the scripts, installed with apt when they are missing; sourced by
# scripts/setup.sh, scripts/setup-web.sh and scripts/package.sh. apt waits for a lock that
# another installation holds (up to ten minutes) instead of failing at once.

apt_sudo=()
if [[ $(id -u) -ne 0 ]]; then
  apt_sudo=(sudo)
fi

# apt_get ARGUMENT...: apt-get as root, without questions, waiting for the lock.
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${apt_sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

# missing_packages PACKAGE...: prints those of the packages that are not installed.
missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$package"
    fi
  done
}

# install_missing PACKAGE...: installs those of the packages that are missing.
install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt_get update
    apt_get install "${missing[@]}"
  fi
}
