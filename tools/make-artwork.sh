#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates Ostrel's logo and title banner, each also at twice the size for
# scaled screens, and the application icons from scratch.
# Needs only Debian packages: imagemagick (the real /usr/bin/convert),
# fonts-dejavu-core and icoutils. Output is byte-for-byte reproducible.
set -euo pipefail

tools_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$tools_dir")
pictures="$root/resources/pictures"
icons="$root/resources/icons"

IM=/usr/bin/convert
SERIF_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
SERIF_CONDENSED_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf

RED='#800002'      # the main window's red rule
RIM='#17306a'      # dark blue rim
FACE_CENTRE='#fff8cc'
FACE_EDGE='#aecbec'
BAR_BLUE='#3d67a8'

# Everything is drawn at SS times the final size and box-averaged down, which
# is exact area antialiasing with no ringing at the rim.
SS=8

# Single-threaded, so no result can depend on how work is split up.
export MAGICK_THREAD_LIMIT=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in "$IM" icotool python3; do
  command -v "$tool" >/dev/null || {
    echo "make-artwork: missing $tool" >&2
    exit 1
  }
done
for font in "$SERIF_BOLD" "$SERIF_CONDENSED_BOLD"; do
  [[ -r $font ]] || {
    echo "make-artwork: missing font $font" >&2
    exit 1
  }
done

# save_png SRC DST: 8-bit RGBA PNG without dates, text chunks or profiles.
save_png() {
  "$IM" "$1" -strip +set date:create +set date:modify \
    -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt \
    -define png:compression-level=9 "PNG32:$2"
}

# text_image FONT TEXT COLOUR WIDTH HEIGHT OUT: TEXT trimmed to its ink and
# scaled to fit inside WIDTH x HEIGHT, transparent elsewhere.
text_image() {
  local font=$1 text=$2 colour=$3 width=$4 height=$5 out=$6
  "$IM" -background none -fill "$colour" -font "$font" -pointsize 400 \
    "label:$text" -trim +repage -resize "${width}x${height}" \
    "$out"
}

# native_text FONT POINTSIZE TEXT COLOUR OUT: TEXT rasterised at its final
# size, trimmed to its ink.
native_text() {
  local font=$1 pointsize=$2 text=$3 colour=$4 out=$5
  "$IM" -background none -fill "$colour" -font "$font" -pointsize "$pointsize" \
    "label:$text" -trim +repage "$out"
}

# rounded_mask SIZE INSET RADIUS OUT: white rounded square on black, in
# supersampled pixels, INSET from every edge.
rounded_mask() {
  local size=$1 inset=$2 radius=$3 out=$4
  local far=$((size - inset))
  "$IM" -size "${size}x${size}" xc:black -fill white \
    -draw "roundrectangle $inset,$inset $far,$far $radius,$radius" "$out"
}

# tile SIZE MARGIN RADIUS RIM OUT (final pixels): the dark blue rounded
# square with a face shading from pale yellow in the middle to pale blue at
# the rim. Drawn at SS times SIZE.
tile() {
  local size=$1 margin=$2 radius=$3 rim=$4 out=$5
  local s=$((size * SS)) m=$((margin * SS)) r=$((radius * SS)) w=$((rim * SS))
  local face_radius=$(((s - 2 * m - 2 * w) / 2))
  rounded_mask "$s" "$m" "$r" "$work/outer.png"
  rounded_mask "$s" $((m + w)) $((r - w)) "$work/inner.png"
  "$IM" -size "${s}x${s}" \
    -define gradient:radii="$face_radius,$face_radius" radial-gradient:white-black \
    -evaluate pow 0.8 +level-colors "$FACE_EDGE,$FACE_CENTRE" \
    "$work/inner.png" -alpha off -compose CopyOpacity -composite \
    "$work/face.png"
  "$IM" -size "${s}x${s}" "xc:$RIM" \
    "$work/outer.png" -alpha off -compose CopyOpacity -composite \
    "$work/face.png" -compose Over -composite "$out"
}

# icon_label SIZE OUT: the dark red lettering for the icon at SIZE pixels.
# Six letters stop being readable below 48 px, so the small sizes carry a
# single bold "O". Up to 64 px the letters are rasterised at their final
# size so FreeType's hinting keeps the stems crisp.
icon_label() {
  local size=$1 out=$2
  case $size in
    16 | 32) text_image "$SERIF_BOLD" O "$RED" $((size * 56 / 100)) $((size * 62 / 100)) "$out" ;;
    48) native_text "$SERIF_CONDENSED_BOLD" 9 OSTREL "$RED" "$out" ;;
    64) native_text "$SERIF_CONDENSED_BOLD" 12 OSTREL "$RED" "$out" ;;
    *) text_image "$SERIF_CONDENSED_BOLD" OSTREL "$RED" $((size * 80 / 100)) $((size * 30 / 100)) "$out" ;;
  esac
}

# sized_tile SIZE OUT: the tile with margin, corner radius and rim chosen
# for SIZE; the small sizes get whole-pixel rims so the edge stays sharp.
sized_tile() {
  local size=$1 out=$2
  case $size in
    16) tile 16 0 3 1 "$out" ;;
    32) tile 32 0 6 2 "$out" ;;
    48) tile 48 1 8 2 "$out" ;;
    *) tile "$size" $((size / 64)) $((size * 11 / 64)) $((size / 26)) "$out" ;;
  esac
}

# icon SIZE OUT: the application icon at SIZE pixels.
icon() {
  local size=$1 out=$2
  sized_tile "$size" "$work/tile.png"
  icon_label "$size" "$work/label.png"
  "$IM" "$work/tile.png" -filter box -resize "${size}x${size}" \
    "$work/label.png" -gravity center -compose Over -composite "$work/icon.png"
  save_png "$work/icon.png" "$out"
}

# bar_chart X BASELINE WIDTH GAP MAX_HEIGHT: MVG for a row of Akaike weights,
# best model first in red, the rest in blue, in final pixels (scaled by SS
# when drawn). The weights are exp(-delta/2) for deltas 0, 1.4, 2.6, 3.6, 4.8,
# normalised: a typical spread of candidate models.
bar_chart() {
  local x=$1 baseline=$2 width=$3 gap=$4 max_height=$5
  python3 - "$x" "$baseline" "$width" "$gap" "$max_height" "$RED" "$BAR_BLUE" <<'PY'
import math, sys
x, base, width, gap, top = map(float, sys.argv[1:6])
best, rest = sys.argv[6:8]
weights = [math.exp(-d / 2) for d in (0, 1.4, 2.6, 3.6, 4.8)]
for i, w in enumerate(weights):
    left = x + i * (width + gap)
    height = top * w / weights[0]
    colour = best if i == 0 else rest
    print(f"fill '{colour}' rectangle {left:.2f},{base - height:.2f} {left + width:.2f},{base:.2f}")
PY
}

# logo OUT SCALE: the About window's 256 px logo, the icon's tile holding a bar
# chart of Akaike weights above the name; SCALE 2 draws it at 512 px for
# screens scaled by 2 (the @2x picture), the same drawing twice as fine.
logo() {
  local out=$1 k=$2 size=256
  local px=$((size * k)) ss=$((SS * k))
  tile "$px" $((size / 64 * k)) $((size * 11 / 64 * k)) $((size / 26 * k)) "$work/logo-tile.png"
  local bars
  bars=$(bar_chart 53 144 22 10 94)
  text_image "$SERIF_BOLD" Ostrel "$RED" $((164 * ss)) $((50 * ss)) "$work/logo-name.png"
  "$IM" "$work/logo-tile.png" \
    -draw "scale $ss,$ss $bars" \
    -draw "scale $ss,$ss fill '$RIM' rectangle 43,144 213,147" \
    "$work/logo-name.png" -gravity north -geometry +0+$((160 * ss)) -compose Over -composite \
    -filter box -resize "${px}x${px}" "$work/logo.png"
  save_png "$work/logo.png" "$out"
}

# title OUT SCALE: the 250x70 banner at the top of the main window, a small
# weight chart beside the name, on transparent ground; SCALE 2 draws it at
# 500x140 (the @2x picture).
title() {
  local out=$1 k=$2 width=250 height=70
  local ss=$((SS * k))
  local bars
  bars=$(bar_chart 13 56 8 3 42)
  text_image "$SERIF_BOLD" Ostrel "$RED" $((164 * ss)) $((48 * ss)) "$work/title-name.png"
  "$IM" -size $((width * ss))x$((height * ss)) xc:none \
    -draw "scale $ss,$ss $bars" \
    -draw "scale $ss,$ss fill '$RIM' rectangle 11,56 68,58" \
    "$work/title-name.png" -gravity southwest -geometry +$((76 * ss))+$((14 * ss)) \
    -compose Over -composite \
    -filter box -resize "$((width * k))x$((height * k))" "$work/title.png"
  save_png "$work/title.png" "$out"
}

# paletted SRC OUT: SRC cut down for an 8-bit icon entry: on/off
# transparency (the entry's 1-bit mask) and at most 255 opaque colours plus
# the transparent one.
paletted() {
  "$IM" "$1" -channel A -threshold 50% +channel \
    -background black -alpha background \
    +dither -colors 255 "$work/paletted.png"
  save_png "$work/paletted.png" "$2"
}

# windows_icon OUT: 8-bit paletted 48/32/16 entries for old shells first,
# then 32-bit alpha 256/48/32/16; icotool stores every entry as a BMP.
windows_icon() {
  local out=$1 size
  local -a low=() full=()
  for size in 48 32 16; do
    paletted "$work/icon-$size.png" "$work/icon-$size-8bit.png"
    low+=("$work/icon-$size-8bit.png")
  done
  for size in 256 48 32 16; do
    full+=("$work/icon-$size.png")
  done
  icotool -c -o "$out" -b 8 "${low[@]}" -b 32 "${full[@]}"
}

mkdir -p "$pictures" "$icons"

for size in 16 32 48 64 128 256; do
  dir="$icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  icon "$size" "$dir/io.github.ostrel.Ostrel.png"
  cp "$dir/io.github.ostrel.Ostrel.png" "$work/icon-$size.png"
done
windows_icon "$icons/ostrel.ico"

logo "$pictures/Ostrel256.png" 1
logo "$pictures/Ostrel256@2x.png" 2
title "$pictures/Ostreltitle.png" 1
title "$pictures/Ostreltitle@2x.png" 2

python3 "$tools_dir/check-icon.py" "$icons/ostrel.ico"
