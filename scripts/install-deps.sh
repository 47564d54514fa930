#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
# Safe to run again.
#
# Usage: scripts/install-deps.sh [run|test|all|windows]    (default: all)
#   run      building and running the program           (scripts/run.sh)
#   test     the above, and what the test suite adds    (scripts/test.sh)
#   all      the above, and what the extra checks add   (.ci/run)
#   windows  run and test, and what the Windows build and its tests under
#            Wine add                 (scripts/build-windows.sh, test-windows.sh)
#
# Add a package to the one group that first needs it; name it without a
# version number wherever Debian offers an unversioned name.
set -euo pipefail

# Building and running the program.
run_packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev
  fonts-dejavu-core
)

# What the test suite and the benchmarks add: GoogleTest, Google Benchmark,
# the X server and tools of the window tests, and for the package test `file`
# (cpack's dependency scan) and groff (it formats the manual pages).
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool libx11-dev
  # a window manager for the start test, and xprop to see it running
  openbox x11-utils
  file groff-base
  # the shells that read vellarin-lookup's completion scripts in its tests
  # (bash is always there, but the tests' configure names it too),
  # shellcheck for the bash one, and man to show its manual page
  bash zsh fish shellcheck man-db
  # the index's shape check and the matcher's replica (tools/generate_streets.py)
  python3
  # the accessibility test's private D-Bus session and AT-SPI bus, and
  # Debian's python3 binding to read that bus
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin
)

# What the extra checks of .ci/run add: the sanitizer and fuzzing compiler
# with its runtimes, formatting and static analysis, git (the checks list the
# sources with it), the package and desktop metadata validators, and the
# artwork's generator (the street index's is in the test group), and
# devscripts for hardening-check (scripts/check-hardening.sh).
check_packages=(
  clang libclang-rt-dev clang-format clang-tidy git
  lintian appstream desktop-file-utils devscripts
  imagemagick
)

# The Windows build and its tests: the mingw-w64 compilers with POSIX threads
# and zlib for mingw, dpkg-dev to unpack Debian's wxWidgets source, GoogleTest's
# source, Wine (the wine package holds the wine command) and its fonts, NSIS
# for the installer, ImageMagick's import for the screenshot.
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  dpkg-dev googletest
  wine wine64 fonts-wine nsis imagemagick
)

group=${1:-all}
case "$group" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}" "${check_packages[@]}") ;;
  windows) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [run|test|all|windows]" >&2; exit 2 ;;
esac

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
