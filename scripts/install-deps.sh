#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the program need.
# Quick and quiet when everything is there already.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang-14 libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core fontconfig
  xvfb xauth xdg-utils
  xdotool xclip python3 python3-pyatspi dbus-daemon dbus-x11 at-spi2-core
  dpkg-dev file lintian desktop-file-utils appstream man-db
  debhelper autopkgtest diffoscope-minimal
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
