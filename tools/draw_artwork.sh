#!/bin/sh
# Draws Vellarin's pictures into res/: the two region banners, the search
# button face and the magnifying-glass icon (XPM for the window, PNG for the
# desktop's icon theme, and an .ico for the Windows build).
#
# Everything is drawn at four times the final size and box-averaged down, so
# edges are smooth and the result depends only on ImageMagick and the DejaVu
# fonts. Running it again gives byte-identical files.
#
# Usage: tools/draw_artwork.sh [output-dir]   (default: res/ beside tools/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../res"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

CONVERT=${CONVERT:-convert}
PYTHON=${PYTHON:-python3}
FONTS=${FONTS:-/usr/share/fonts/truetype/dejavu}
SANS="$FONTS/DejaVuSans.ttf"
SANS_BOLD="$FONTS/DejaVuSans-Bold.ttf"
for f in "$SANS" "$SANS_BOLD"; do
  [ -r "$f" ] || { echo "draw_artwork: missing font $f (apt-get install fonts-dejavu-core)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# --- The banner --------------------------------------------------------------
# 612 x 220. Publisher mark top left, region title, a line under it, and at the
# right a magnifying glass over a faint street grid.

# Faint street grid behind the glass, fading out towards the title.
grid_mvg() {
  cat <<'MVG'
viewbox 0 0 2448 880
scale 4,4
fill none
stroke '#DAE0E5'
stroke-width 1.6
line 360,24 612,10
line 360,70 612,58
line 360,118 612,108
line 360,166 612,158
line 360,208 612,204
line 392,0 380,220
line 436,0 426,220
line 478,0 472,220
line 530,0 520,220
line 574,0 566,220
stroke '#D0D7DD'
stroke-width 3
line 340,200 612,40
path 'M 350,40 C 420,60 470,150 612,176'
MVG
}

# The magnifying glass, drawn about a lens centre of (500,94) with an outer
# radius of 60, then set a little smaller at (512,94).
glass_mvg() {
  cat <<'MVG'
viewbox 0 0 2448 880
scale 4,4
translate 512,94
scale 0.9,0.9
translate -500,-94
push defs
push clip-path "lens"
push graphic-context
circle 500,94 500,146
pop graphic-context
pop clip-path
pop defs
push graphic-context
clip-path url(#lens)
fill '#F5F1E6'
stroke none
rectangle 430,20 570,170
# park
fill '#CFE6BF'
rectangle 518,58 548,84
# street casings then streets, enlarged by the lens
stroke '#C9C2B2'
stroke-width 7
line 430,60 570,44
line 430,104 570,92
line 470,20 462,170
line 526,20 520,170
stroke white
stroke-width 5
line 430,60 570,44
line 430,104 570,92
line 470,20 462,170
line 526,20 520,170
# shoreline: the streets stop at the water
stroke none
fill '#B9DAF0'
path 'M 430,122 C 458,114 478,128 500,134 C 526,141 548,132 570,136 L 570,170 L 430,170 Z'
# main road, bridging the water
stroke '#D9A640'
stroke-width 11
line 430,150 570,30
stroke '#F6CB5C'
stroke-width 8
line 430,150 570,30
# location pin
stroke none
fill '#C8372D'
path 'M 497,98 C 491,90 488,86 488,81 A 9,9 0 1 1 506,81 C 506,86 503,90 497,98 Z'
fill white
circle 497,81 497,84.5
pop graphic-context
# glass sheen
fill '#FFFFFF60'
stroke none
path 'M 460,76 A 44,44 0 0 1 520,52 A 50,50 0 0 0 466,92 Z'
# handle: dark grip with a silver collar
stroke-linecap round
stroke '#1A1A1A'
stroke-width 17
line 552,146 590,184
stroke '#3A3A3A'
stroke-width 5
line 556,146 588,178
stroke-linecap butt
stroke '#8E969D'
stroke-width 19
line 540,134 551,145
stroke '#C7CDD2'
stroke-width 9
line 542,132 553,143
# rim
fill none
stroke '#7E868D'
stroke-width 11
circle 500,94 500,148
stroke '#C9CFD4'
stroke-width 7
circle 500,94 500,148
stroke '#EEF1F3'
stroke-width 2
path 'M 456,64 A 54,54 0 0 1 536,52'
MVG
}

# Publisher mark (a folded map with a compass needle) and wordmark.
logo_mvg() {
  cat <<MVG
viewbox 0 0 2448 880
scale 4,4
stroke none
fill '#2B7BB3'
polygon 20,17 31,14 31,41 20,44
fill '#1C5A87'
polygon 31,14 42,17 42,44 31,41
fill '#2B7BB3'
polygon 42,17 53,14 53,41 42,44
fill white
polygon 28,37 34,27 39,31
fill '#E0483A'
polygon 46,20 34,27 39,31
fill '#1C5A87'
font '$SANS_BOLD'
font-size 21
text 62,37 'WAYFOLD'
fill '#6B7782'
font '$SANS'
font-size 8.5
kerning 1.6
text 63,50 'STREET ATLASES'
MVG
}

title_mvg() {
  cat <<MVG
viewbox 0 0 2448 880
scale 4,4
fill black
stroke none
font '$SANS_BOLD'
font-size 40
text 18,132 '$1'
fill '#55616B'
font '$SANS'
font-size 16
text 20,162 'Street Finder'
fill '#2B7BB3'
rectangle 20,182 140,185
MVG
}

banner() {
  # $1 title, $2 output file
  "$CONVERT" -size 2448x880 xc:white -draw "$(grid_mvg)" "$work/grid.png"
  "$CONVERT" -size 2448x880 xc: \
    -sparse-color Barycentric '1440,0 white 2448,0 gray(5%)' "$work/fade.png"
  "$CONVERT" "$work/grid.png" "$work/fade.png" -compose Screen -composite \
    -draw "$(glass_mvg)" -draw "$(logo_mvg)" -draw "$(title_mvg "$1")" \
    -scale 25% -strip -type TrueColor -depth 8 "ppm:$2"
}

banner 'Toronto & Area' "$out/header_toronto.ppm"
banner 'Greater Vancouver' "$out/header_vancouver.ppm"

# --- The search button face ----------------------------------------------------
# 87 x 35: a light grey face, slightly darker towards the bottom, with a thin
# grey border, rounded corners on white, and the word centred.
"$CONVERT" -size 348x140 xc: \
  -sparse-color Barycentric '0,0 #F9F9F9 0,139 #E6E6E6' "$work/face.png"
"$CONVERT" -size 348x140 xc:black -fill white \
  -draw 'roundrectangle 2,2 345,137 12,12' "$work/face_mask.png"
"$CONVERT" -size 348x140 xc:white "$work/face.png" "$work/face_mask.png" -composite \
  -fill none -stroke '#A3A3A3' -strokewidth 4 \
  -draw 'roundrectangle 2,2 345,137 12,12' \
  -stroke none -fill '#1F1F1F' -font "$SANS" -pointsize 52 \
  -gravity center -annotate +0+2 'Search' \
  -scale 25% -strip -type TrueColor -depth 8 "ppm:$out/search_button.ppm"

# --- The icon --------------------------------------------------------------------
# A magnifying glass: pale lens, silver rim shaded from the top left, black
# handle to the lower right. Drawn in 48-unit coordinates at four times the
# requested size, on transparency. The PNGs carry no timestamps or other
# metadata that would change from run to run.
icon() {
  # $1 size in pixels, $2 output PNG (with alpha)
  big=$(( $1 * 4 ))
  s=$(echo "$1" | awk '{ printf "%.6f", $1 * 4 / 48 }')
  view="viewbox 0 0 $big $big
    scale $s,$s"
  # Shaded lens glass and rim metal, each cut out by its own mask.
  "$CONVERT" -size ${big}x${big} xc: \
    -sparse-color Barycentric "0,0 #F7FBFE $big,$big #C6DAEA" "$work/icon_glass.png"
  "$CONVERT" -size ${big}x${big} xc:black -draw "$view
    fill white
    circle 19.5,19.5 19.5,32.5
  " "$work/icon_lens.png"
  "$CONVERT" -size ${big}x${big} xc: \
    -sparse-color Barycentric "0,0 #F3F5F7 $big,$big #6C747B" "$work/icon_metal.png"
  "$CONVERT" -size ${big}x${big} xc:black -draw "$view
    fill white
    circle 19.5,19.5 19.5,35.5
    fill black
    circle 19.5,19.5 19.5,32
  " "$work/icon_ring.png"
  "$CONVERT" -size ${big}x${big} xc:none \
    \( "$work/icon_glass.png" "$work/icon_lens.png" -alpha off -compose CopyOpacity -composite \) \
    -compose Over -composite -draw "$view
    stroke none
    fill '#FFFFFF'
    path 'M 11.5,17 A 9,9 0 0 1 18,11 A 10,10 0 0 0 13.5,19.5 Z'
    stroke-linecap round
    stroke '#111111'
    stroke-width 7.5
    line 32.5,32.5 42,42
    stroke '#4A4A4A'
    stroke-width 2
    line 33.2,31.4 41.4,39.6
    stroke-linecap butt
    stroke '#7B838A'
    stroke-width 8
    line 28.6,28.6 31.6,31.6
    stroke '#C9CFD4'
    stroke-width 3.5
    line 28.9,28.3 31.9,31.3
  " \( "$work/icon_metal.png" "$work/icon_ring.png" -alpha off -compose CopyOpacity -composite \) \
    -compose Over -composite -draw "$view
    fill none
    stroke '#59616A'
    stroke-width 0.9
    circle 19.5,19.5 19.5,35.5
    stroke '#8C949B'
    stroke-width 0.7
    circle 19.5,19.5 19.5,32
  " -scale 25% -strip -define png:exclude-chunks=date,time "png32:$2"
}

icon 48 "$work/icon48.png"
icon 128 "$work/icon128.png"
cp "$work/icon48.png" "$out/vellarin-48.png"
cp "$work/icon128.png" "$out/vellarin-128.png"

# The Windows program's icon: the same glass drawn at 16 and 32 pixels for
# lists and title bars, with the 48 and 128 pixel pictures, in one .ico.
icon 16 "$work/icon16.png"
icon 32 "$work/icon32.png"
"$CONVERT" "$work/icon16.png" "$work/icon32.png" "$work/icon48.png" "$work/icon128.png" \
  -strip "ico:$out/vellarin.ico"

# The window's icon: the 48-pixel glass on white, as XPM text with a fixed
# palette size.
"$CONVERT" "$work/icon48.png" -background white -alpha remove -alpha off \
  -strip -type TrueColor -depth 8 "ppm:$work/icon48.ppm"
"$PYTHON" "$here/ppm_to_xpm.py" "$work/icon48.ppm" "$out/glass.xpm" Glass_xpm 361
