#!/usr/bin/env bash
# Draws the banner (banner.jpg, 300x90, and banner@2x.jpg, 600x180) and the window icon (icon-SIZE.png and
# icon.ico, 16 to 256 pixels): an amber sky over ash, a volcano's outline, and
# the name. Needs ImageMagick 6, bc and the DejaVu fonts (Debian: imagemagick,
# bc, fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# banner K FILE: the banner at K times 300x90 (1, and 2 for screens scaled
# above 100 %): the same drawing, every length multiplied by K, the same
# specks of ash made K times larger.
banner() {
  local k=$1 out=$2
  # Sky: ash-grey at the top, amber glow low on the horizon.
  convert -size $((300 * k))x$((62 * k)) gradient:'#2a2522'-'#c9742a' sky.png
  convert -size $((300 * k))x$((28 * k)) gradient:'#3a2a1e'-'#120e0c' ground.png
  convert sky.png ground.png -append base.png

  # The mountain and a nearer ridge, with a faint glow at the crater.
  convert base.png \
    -fill '#4a2d1c' -draw "scale $k,$k polygon 200,62 248,16 258,14 268,18 300,44 300,62" \
    -fill '#f09a3a' -draw "scale $k,$k polygon 248,16 258,13 268,18 262,19 253,18" \
    -fill '#5e564f70' -draw "scale $k,$k ellipse 262,9 11,5 0,360" -draw "scale $k,$k ellipse 276,4 16,5 0,360" \
    -draw "scale $k,$k ellipse 292,1 14,4 0,360" \
    -fill '#1c1512' -draw "scale $k,$k polygon 0,62 0,54 40,46 80,55 110,50 150,60 200,56 250,60 300,52 300,62" \
    scene.png

  # Ash in the air: sparse light specks from a fixed seed, so the picture is
  # repeatable; chosen at 300x90 whatever the size, so both banners have them
  # in the same places.
  convert -size 300x90 xc:black -seed 1327 +noise Random -colorspace Gray -threshold 97.5% \
    -filter point -resize $((100 * k))% -blur 0x$(echo "0.5 * $k" | bc) mask.png
  convert -size $((300 * k))x$((90 * k)) xc:'#e6dccf' mask.png -alpha off -compose CopyOpacity -composite specks.png
  convert scene.png \( specks.png -channel A -evaluate multiply 0.8 +channel \) -composite scene2.png

  # The name, amber with a dark edge so it reads at this size.
  convert scene2.png -font "$serif" -pointsize $((34 * k)) -gravity west \
    -fill '#00000099' -annotate +$((18 * k))-$((4 * k)) 'Velthane' \
    -stroke '#2a1608' -strokewidth $((2 * k)) -fill '#f3b35b' -annotate +$((16 * k))-$((6 * k)) 'Velthane' \
    -stroke none -fill '#f3b35b' -annotate +$((16 * k))-$((6 * k)) 'Velthane' \
    -quality 90 -strip -sampling-factor 4:2:0 -interlace none "$out"
  rm -f sky.png ground.png base.png scene.png mask.png specks.png scene2.png
}
banner 1 banner.jpg
banner 2 banner@2x.jpg

# Icon: an amber V over an amber band on an ash-dark tile, drawn for each
# size the systems ask for (16, 24, 32, 48, 64, 128, 256): the small ones on
# whole pixels of their own, so they stay sharp, the large ones from the
# 32-pixel design scaled up. icon-SIZE.png for the Linux menus, icon.ico (16
# to 256) for the window and the Windows programs, icon.svg for desktops that
# scale.
# icon SIZE TILE_RADIUS BAND(x0,y0 x1,y1 r) V(polygon) STROKE
icon() {
  local size=$1 radius=$2 band=$3 v=$4 stroke=$5
  local last=$((size - 1))
  local outline=()
  [ "$stroke" != 0 ] && outline=(-stroke '#2a1608' -strokewidth "$stroke")
  convert -size "${size}x${size}" xc:none \
    -fill '#2a2522' -draw "roundrectangle 0,0 $last,$last $radius,$radius" \
    -fill '#c9742a' -draw "roundrectangle $band" \
    -fill '#f3b35b' "${outline[@]}" -draw "polygon $v" \
    -strip "PNG32:icon-$size.png"
}
icon 16 2 "1,11 14,14 1,1" "2,2 5,2 8,9 11,2 14,2 9,13 7,13" 0
icon 24 4 "1,15 22,22 2,2" "3.5,3 7.5,3 12,14 16.5,3 20.5,3 13.5,20 10.5,20" 1
icon 32 5 "2,20 29,29 3,3" "5.5,4 10.5,4 16,19 21.5,4 26.5,4 18.5,27 13.5,27" 1
# The 32-pixel design at 1.5 and 8 times its size.
scaled() {
  local size=$1 k=$2
  local points="" x y
  for point in 5.5,4 10.5,4 16,19 21.5,4 26.5,4 18.5,27 13.5,27; do
    x=${point%,*} y=${point#*,}
    points+="$(echo "$x * $k" | bc -l | xargs printf '%.1f'),$(echo "$y * $k" | bc -l | xargs printf '%.1f') "
  done
  icon "$size" "$(echo "5 * $k" | bc | xargs printf '%.0f')" \
    "$(printf '%.0f,%.0f %.0f,%.0f %.0f,%.0f' "$(echo "2*$k" | bc)" "$(echo "20*$k" | bc)" \
      "$(echo "29*$k+$k-1" | bc)" "$(echo "29*$k+$k-1" | bc)" "$(echo "3*$k" | bc)" "$(echo "3*$k" | bc)")" \
    "$points" "$(printf '%.0f' "$(echo "$k" | bc)")"
}
scaled 48 1.5
scaled 64 2
scaled 128 4
scaled 256 8
convert icon-16.png icon-24.png icon-32.png icon-48.png icon-256.png icon.ico

# The 32-pixel design as a drawing, for any size.
cat > icon.svg <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <rect x="0" y="0" width="31" height="31" rx="5" ry="5" fill="#2a2522"/>
  <rect x="2" y="20" width="27" height="9" rx="3" ry="3" fill="#c9742a"/>
  <polygon points="5.5,4 10.5,4 16,19 21.5,4 26.5,4 18.5,27 13.5,27" fill="#f3b35b" stroke="#2a1608" stroke-width="1"/>
</svg>
SVG

