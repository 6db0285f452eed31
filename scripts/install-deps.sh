#!/usr/bin/env bash
# install-deps.sh [--tests]: installs the Debian 12 packages that building and running the
# program need; with --tests also those of the tests, the checks and the benchmarks.
# Quick and quiet when everything is there already. Another apt at work (unattended upgrades
# after boot) is waited for, up to ten minutes.
set -euo pipefail
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core fontconfig xdg-utils bash-completion
  diceware
)
test_packages=(
  clang-14 libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  xdotool xclip python3 python3-pyatspi dbus-daemon dbus-x11 at-spi2-core
  dpkg-dev file lintian desktop-file-utils appstream man-db
  debhelper autopkgtest diffoscope-minimal
  strace
)
packages=("${run_packages[@]}")
case "${1-}" in
  --tests) packages+=("${test_packages[@]}") ;;
  "") ;;
  *)
    echo "usage: install-deps.sh [--tests]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
wait_for_lock=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${wait_for_lock[@]}" update -qq
$SUDO apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
