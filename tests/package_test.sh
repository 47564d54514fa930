#!/usr/bin/env bash
# Builds the .deb from this build tree, unpacks it into a temporary root and
# checks that the program, its menu entry and its icons are where a desktop
# looks for them, and that its dependencies were computed.
set -u
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"

[ -x "$work/root/usr/bin/vellarin" ] || fail "usr/bin/vellarin missing or not executable"
desktop="$work/root/usr/share/applications/vellarin.desktop"
[ -f "$desktop" ] || fail "menu entry missing"
grep -qx 'Exec=vellarin' "$desktop" || fail "menu entry does not start vellarin"
grep -qx 'Icon=vellarin' "$desktop" || fail "menu entry names no vellarin icon"
for size in 48 128; do
    icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/vellarin.png"
    [ -f "$icon" ] || fail "icon ${size}x${size} missing"
    head -c 8 "$icon" | od -An -tx1 | grep -q '89 50 4e 47' || fail "icon ${size}x${size} is no PNG"
done
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
    *libwxgtk3.2*) ;;
    *) fail "dependencies not computed from the binary: '$depends'" ;;
esac
echo "ok: $(basename "$deb") installs the program, its menu entry and icons; Depends: $depends"
