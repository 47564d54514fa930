#!/usr/bin/env bash
# Cross-builds the Windows version on Debian: a static wxMSW (built once and
# kept in a cache outside the work tree), the build-time tools for this
# machine, then vellarin.exe with mingw-w64, its tests and its packages, and
# checks the programs' headers for ASLR and DEP (scripts/check-pe-hardening.sh).
#
#   scripts/build-windows.sh [--wx-only] [BUILD_DIR]
#
# BUILD_DIR defaults to build-windows. The wxMSW cache lives in
# ${VELLARIN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vellarin}, one folder per
# wxWidgets version and set of configure flags; delete it to rebuild.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

wx_only=0
if [ "${1:-}" = "--wx-only" ]; then
  wx_only=1
  shift
fi
build_dir=${1:-build-windows}
# The cross build is configured from another folder: the host tools' path
# must hold from anywhere, a relative BUILD_DIR made absolute, an absolute one
# kept as it is.
case $build_dir in
  /*) ;;
  *) build_dir=$source_dir/$build_dir ;;
esac
jobs=${VELLARIN_JOBS:-2}
host=x86_64-w64-mingw32
cache_root=${VELLARIN_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vellarin}

log() { printf '== %s\n' "$*"; }

# --- Packages -----------------------------------------------------------------
scripts/install-deps.sh windows

# --- wxMSW --------------------------------------------------------------------
# The same wxWidgets release the Linux build uses: Debian's source package of
# the installed libwxgtk3.2-dev, so both ports share their bugs and fixes.
wx_deb_version=$(dpkg-query -W -f='${Version}' libwxgtk3.2-dev)
wx_version=${wx_deb_version%%+*}

# Debian strips the bundled zlib, libpng, libjpeg, libtiff and expat from the
# source: zlib comes from libz-mingw-w64-dev, PNG (and SVG, which needs it) is
# left out; the program's pictures are built in as raw RGB. Regex is bundled.
# Everything the program does not use is off to keep the build short;
# accessibility is asked for by name, since screen readers reach the grid
# through it.
wx_configure_flags=(
  --host=$host --with-msw --disable-shared
  --with-zlib=sys --without-libpng --without-libjpeg --without-libtiff
  --without-expat --disable-svg --with-regex=builtin
  --without-opengl --without-libmspack --without-liblzma --without-nanosvg
  --disable-xrc --disable-html --disable-webview --disable-mediactrl
  --disable-stc --disable-ribbon --disable-aui --disable-propgrid
  --disable-richtext --disable-webrequest --disable-sound
  --disable-richtooltip
  --enable-accessibility
  CC=$host-gcc-posix CXX=$host-g++-posix
)
flags_hash=$(printf '%s\n' "$wx_version" "${wx_configure_flags[@]}" | sha256sum | cut -c1-12)
wx_prefix=$cache_root/wxmsw-$wx_version-$flags_hash
wx_work=$cache_root/work-$wx_version-$flags_hash

fetch_wx_source() {
  # A private apt configuration with one deb-src entry, so the system's own
  # source lists stay as they are. The archive address is the one the system
  # already uses for bookworm.
  local apt_dir=$wx_work/apt
  local uri
  uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ {print u; exit}' \
    /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  if [ -z "$uri" ]; then
    echo "build-windows.sh: no bookworm archive found in the apt sources" >&2
    exit 1
  fi
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  printf 'deb-src %s bookworm main\n' "$uri" >"$apt_dir/sources.list.d/wx-source.list"
  local apt_opts=(
    -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  )
  apt-get "${apt_opts[@]}" -qq update
  (cd "$wx_work" && apt-get "${apt_opts[@]}" -qq source --download-only "wxwidgets3.2=$wx_deb_version" &&
    dpkg-source -x --no-check ./wxwidgets3.2_"$wx_deb_version".dsc src)
}

build_wx() {
  if [ -f "$wx_prefix/.complete" ]; then
    log "wxMSW $wx_version: cached in $wx_prefix"
    return
  fi
  log "wxMSW $wx_version: building into $wx_prefix (log: $wx_work/build.log)"
  rm -rf "$wx_work" "$wx_prefix"
  mkdir -p "$wx_work"
  fetch_wx_source >"$wx_work/fetch.log" 2>&1 || {
    tail -n 30 "$wx_work/fetch.log" >&2
    exit 1
  }
  mkdir -p "$wx_work/build"
  local start=$SECONDS
  if ! (cd "$wx_work/build" &&
    nice -n 15 ../src/configure --prefix="$wx_prefix" "${wx_configure_flags[@]}" &&
    nice -n 15 make -j"$jobs" &&
    make install) >"$wx_work/build.log" 2>&1; then
    tail -n 40 "$wx_work/build.log" >&2
    echo "build-windows.sh: the wxMSW build failed; full log in $wx_work/build.log" >&2
    exit 1
  fi
  printf '%s\n' "${wx_configure_flags[@]}" >"$wx_prefix/configure-flags.txt"
  touch "$wx_prefix/.complete"
  rm -rf "$wx_work"
  log "wxMSW $wx_version: built in $((SECONDS - start)) s"
}

build_wx
[ "$wx_only" -eq 1 ] && exit 0

# --- Build-time tools, for this machine ----------------------------------------
# The cross build imports them from here. expected_lines (the lines searches
# must print), wm_ping (waits for a window to answer) and fail_at_close (a
# file whose flush fails, for vellarin-lookup.exe) serve the Windows
# program's tests.
host_dir=$build_dir/host
log "Host tools in $host_dir"
cmake -S . -B "$host_dir" -DCMAKE_BUILD_TYPE=Release \
  -DVELLARIN_BUILD_GUI=OFF -DVELLARIN_BUILD_BENCH=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build "$host_dir" -j"$jobs" --target streets_tsv_to_cpp embed_ppm expected_lines wm_ping fail_at_close vellarin-lookup \
  vellarin_lookup_docs_gen

# --- The Windows program, its tests and packages --------------------------------
cross_dir=$build_dir/win64
log "Windows build in $cross_dir"
cmake -S . -B "$cross_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
  -DVELLARIN_WX_PREFIX="$wx_prefix" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
  -DVELLARIN_HOST_TOOLS="$host_dir/vellarin-host-tools.cmake" \
  -DBUILD_TESTING=ON -DVELLARIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$cross_dir" -j"$jobs"
log "Packages"
(cd "$cross_dir" && cpack -G NSIS >/dev/null && cpack -G ZIP >/dev/null)
ls -l "$cross_dir"/src/window/vellarin.exe "$cross_dir"/vellarin-*-win64.exe "$cross_dir"/vellarin-*-win64.zip
log "ASLR and DEP of the programs"
scripts/check-pe-hardening.sh "$cross_dir"/src/window/vellarin.exe "$cross_dir"/src/lookup/vellarin-lookup.exe
log "Done in $SECONDS s"
