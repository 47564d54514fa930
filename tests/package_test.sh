#!/usr/bin/env bash
# Builds the .deb from this build tree, unpacks it into a temporary root and
# checks that the program, its menu entry and its icons are where a desktop
# looks for them, that the terminal look-up and its manual page are there and
# work, and that its dependencies were computed.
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
# The terminal look-up: its binary runs from the unpacked package, and its
# manual page is where man looks, compressed, and documents every option.
lookup="$work/root/usr/bin/vellarin-lookup"
[ -x "$lookup" ] || fail "usr/bin/vellarin-lookup missing or not executable"
out=$(LC_ALL=C.UTF-8 "$lookup" --format lines -t st -c NW HIGH) || fail "the packaged vellarin-lookup failed"
[ "$out" = "$(printf '[HIGHBURY ST.] [57,58,59] [NW]\n[THE HIGH ST.] [50,51,52,53] [NW]')" ] ||
    fail "the packaged vellarin-lookup printed: $out"
man_page="$work/root/usr/share/man/man1/vellarin-lookup.1.gz"
[ -f "$man_page" ] || fail "manual page usr/share/man/man1/vellarin-lookup.1.gz missing"
gzip -t "$man_page" || fail "manual page is not gzip data"
zcat "$man_page" | grep -q '^\.TH VELLARIN-LOOKUP 1 ' || fail "manual page has no .TH VELLARIN-LOOKUP 1 line"
warnings=$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff cannot format the manual page"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
for option in $("$lookup" --help | grep -o -- '--[a-z-]*' | sort -u); do
    zcat "$man_page" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "manual page does not mention $option"
done

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
    *libwxgtk3.2*) ;;
    *) fail "dependencies not computed from the binary: '$depends'" ;;
esac
echo "ok: $(basename "$deb") installs the program, its menu entry and icons, vellarin-lookup and its manual page; Depends: $depends"
