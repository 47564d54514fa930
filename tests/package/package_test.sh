#!/usr/bin/env bash
# Builds the .deb from this build tree, unpacks it into a temporary root and
# checks that the program, its menu entry, icons and metadata, its manual
# pages, licence and change log are where a desktop and Debian look for them,
# that the terminal look-up is there and works, with its shell completion,
# and that its dependencies were computed.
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
app_id=org.vellarin.Vellarin
share="$work/root/usr/share"
desktop="$share/applications/$app_id.desktop"
[ -f "$desktop" ] || fail "menu entry $app_id.desktop missing"
grep -qx 'Exec=vellarin' "$desktop" || fail "menu entry does not start vellarin"
grep -qx "Icon=$app_id" "$desktop" || fail "menu entry names no $app_id icon"
for size in 48 128; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "icon ${size}x${size} missing"
    head -c 8 "$icon" | od -An -tx1 | grep -q '89 50 4e 47' || fail "icon ${size}x${size} is no PNG"
done
metainfo="$share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "metainfo $app_id.metainfo.xml missing"
grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo does not carry the application ID"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch the menu entry"
[ -f "$share/doc/vellarin/copyright" ] || fail "copyright file missing"
gzip -t "$share/doc/vellarin/changelog.gz" 2>/dev/null || fail "changelog.gz missing or not gzip"
# Every manual page of the source tree is in the package, compressed: a page
# as it is, and one kept as a template (docs/NAME.1.in) as the build made it.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for page in "$source_dir"/docs/*.[1-9] "$source_dir"/docs/*.[1-9].in; do
    [ -e "$page" ] || continue
    name=$(basename "$page" .in)
    if [ "$name" != "$(basename "$page")" ]; then
        page="$build_dir/docs/$name"
        [ -f "$page" ] || fail "the build did not make the manual page $name"
        ! grep -q '@[A-Z_]*@' "$page" || fail "the manual page $name has a placeholder left"
    fi
    installed="$share/man/man${name##*.}/$name.gz"
    gzip -t "$installed" 2>/dev/null || fail "manual page $name missing or not gzip"
    cmp -s <(gzip -dc "$installed") "$page" || fail "manual page $name differs from the source"
    page_warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff cannot format $name"
    [ -z "$page_warnings" ] || fail "groff warns about $name: $page_warnings"
done
# The terminal look-up: its binary runs from the unpacked package, and its
# manual page is where man looks, compressed, and documents every option.
lookup="$work/root/usr/bin/vellarin-lookup"
[ -x "$lookup" ] || fail "usr/bin/vellarin-lookup missing or not executable"
# It answers a search as the built one does (status 1 is "nothing found").
search=(--format lines -t st -c NW HIGH)
built=$(LC_ALL=C.UTF-8 "$build_dir/src/lookup/vellarin-lookup" "${search[@]}") || [ $? -eq 1 ] ||
    fail "the built vellarin-lookup failed"
out=$(LC_ALL=C.UTF-8 "$lookup" "${search[@]}") || [ $? -eq 1 ] || fail "the packaged vellarin-lookup failed"
[ "$out" = "$built" ] || fail "the packaged vellarin-lookup printed: $out, the built one: $built"
man_page="$work/root/usr/share/man/man1/vellarin-lookup.1.gz"
[ -f "$man_page" ] || fail "manual page usr/share/man/man1/vellarin-lookup.1.gz missing"
gzip -t "$man_page" || fail "manual page is not gzip data"
zcat "$man_page" | grep -q '^\.TH VELLARIN-LOOKUP 1 ' || fail "manual page has no .TH VELLARIN-LOOKUP 1 line"
warnings=$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff cannot format the manual page"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
for option in $("$lookup" --help | grep -o -- '--[a-z-]*' | sort -u); do
    zcat "$man_page" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "manual page does not mention $option"
done
# Its shell completion: each script where its shell looks for it, the one
# the build wrote (and completion_test tried).
for script in bash/vellarin-lookup:bash-completion/completions/vellarin-lookup \
              zsh/_vellarin-lookup:zsh/vendor-completions/_vellarin-lookup \
              fish/vellarin-lookup.fish:fish/vendor_completions.d/vellarin-lookup.fish; do
    installed="$share/${script#*:}"
    [ -s "$installed" ] || fail "completion script usr/share/${script#*:} missing or empty"
    cmp -s "$installed" "$build_dir/completion/${script%%:*}" ||
        fail "usr/share/${script#*:} is not the script the build wrote"
done
bash -n "$share/bash-completion/completions/vellarin-lookup" || fail "the bash completion script does not parse"

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
    *libwxgtk3.2*) ;;
    *) fail "dependencies not computed from the binary: '$depends'" ;;
esac
echo "ok: $(basename "$deb") installs the program, its menu entry, icons, metadata and manual pages, vellarin-lookup and its shell completion; Depends: $depends"
