#!/bin/sh
# Draws Vellarin's pictures into res/: the two region banners and the search
# button face, each at 1x and 2x (name_2x.ppm) for screens at 200 %, and the
# magnifying-glass icon (XPM at several sizes for the window, PNG for the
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

# Every window picture comes at two scales: 1 for ordinary screens and 2 for
# screens at 200 % (the toolkit scales it down for 150 %). $scale holds the
# one being drawn; the drawings below are written in 1x units.

# --- The banner --------------------------------------------------------------
# 612 x 220 (1224 x 440 at scale 2). Publisher mark top left, region title, a
# line under it, and at the right a magnifying glass over a faint street grid.

# The canvas of a banner at four times the final size, in 1x units.
mvg_head() {
  echo "viewbox 0 0 $((2448 * scale)) $((880 * scale))"
  echo "scale $((4 * scale)),$((4 * scale))"
}

# Faint street grid behind the glass, fading out towards the title.
grid_mvg() {
  cat <<MVG
$(mvg_head)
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
  cat <<MVG
$(mvg_head)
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
$(mvg_head)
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
$(mvg_head)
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
  # $1 title, $2 output file; at $scale
  w=$((2448 * scale)) h=$((880 * scale))
  "$CONVERT" -size ${w}x${h} xc:white -draw "$(grid_mvg)" "$work/grid.png"
  "$CONVERT" -size ${w}x${h} xc: \
    -sparse-color Barycentric "$((1440 * scale)),0 white $w,0 gray(5%)" "$work/fade.png"
  "$CONVERT" "$work/grid.png" "$work/fade.png" -compose Screen -composite \
    -draw "$(glass_mvg)" -draw "$(logo_mvg)" -draw "$(title_mvg "$1")" \
    -scale 25% -strip -type TrueColor -depth 8 "ppm:$2"
}

# --- The search button face ----------------------------------------------------
# 87 x 35 (174 x 70 at scale 2): a light grey face, slightly darker towards the
# bottom, with a thin grey border, rounded corners on white, and the word
# centred. Drawn in pixels of four times the final size: the border's centre
# line lies 2 of them (one quarter of a final pixel) inside the edge per scale.
search_face() {
  # $1 output file; at $scale
  w=$((348 * scale)) h=$((140 * scale))
  edge="$((2 * scale)),$((2 * scale)) $((w - 1 - 2 * scale)),$((h - 1 - 2 * scale)) $((12 * scale)),$((12 * scale))"
  "$CONVERT" -size ${w}x${h} xc: \
    -sparse-color Barycentric "0,0 #F9F9F9 0,$((h - 1)) #E6E6E6" "$work/face.png"
  "$CONVERT" -size ${w}x${h} xc:black -fill white \
    -draw "roundrectangle $edge" "$work/face_mask.png"
  "$CONVERT" -size ${w}x${h} xc:white "$work/face.png" "$work/face_mask.png" -composite \
    -fill none -stroke '#A3A3A3' -strokewidth $((4 * scale)) \
    -draw "roundrectangle $edge" \
    -stroke none -fill '#1F1F1F' -font "$SANS" -pointsize $((52 * scale)) \
    -gravity center -annotate +0+$((2 * scale)) 'Search' \
    -scale 25% -strip -type TrueColor -depth 8 "ppm:$1"
}

for scale in 1 2; do
  suffix=$([ "$scale" = 1 ] || echo "_${scale}x")
  banner 'Toronto & Area' "$out/header_toronto$suffix.ppm"
  banner 'Greater Vancouver' "$out/header_vancouver$suffix.ppm"
  search_face "$out/search_button$suffix.ppm"
done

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

# The window's icons: the glass on white, as XPM text, at the sizes title
# bars, task bars and switchers ask for, twice those of an ordinary screen at
# 200 %. The 48-pixel one has a fixed palette size; the others keep every
# colour they are drawn with.
window_icon() {
  # $1 size, $2 output XPM, $3 its array's name, $4 palette size or "all"
  "$CONVERT" "$work/icon$1.png" -background white -alpha remove -alpha off \
    -strip -type TrueColor -depth 8 "ppm:$work/icon$1.ppm"
  "$PYTHON" "$here/ppm_to_xpm.py" "$work/icon$1.ppm" "$2" "$3" "$4"
}
window_icon 48 "$out/glass.xpm" Glass_xpm 361
for size in 16 24 32 64 96 128; do
  [ -f "$work/icon$size.png" ] || icon $size "$work/icon$size.png"
  window_icon $size "$out/glass_$size.xpm" "Glass_${size}_xpm" all
done
