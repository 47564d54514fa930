#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libwxgtk3.2-dev libgtk-3-dev libx11-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool
  # test group: the accessibility test's private D-Bus session, AT-SPI bus
  # and Debian's python3 binding to read it
  at-spi2-core python3-pyatspi dbus-x11
  clang libclang-rt-14-dev clang-format clang-tidy file
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
