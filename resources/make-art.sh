#!/usr/bin/env bash
# Draws the banner (banner.jpg, 300x90) and the window icon (icon.png and
# icon.ico, 32x32): an amber sky over ash, a volcano's outline, and the name.
# Needs ImageMagick 6 and the DejaVu fonts (Debian: imagemagick, fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Sky: ash-grey at the top, amber glow low on the horizon.
convert -size 300x62 gradient:'#2a2522'-'#c9742a' sky.png
convert -size 300x28 gradient:'#3a2a1e'-'#120e0c' ground.png
convert sky.png ground.png -append base.png

# The mountain and a nearer ridge, with a faint glow at the crater.
convert base.png \
  -fill '#4a2d1c' -draw "polygon 200,62 248,16 258,14 268,18 300,44 300,62" \
  -fill '#f09a3a' -draw "polygon 248,16 258,13 268,18 262,19 253,18" \
  -fill '#5e564f70' -draw "ellipse 262,9 11,5 0,360" -draw "ellipse 276,4 16,5 0,360" -draw "ellipse 292,1 14,4 0,360" \
  -fill '#1c1512' -draw "polygon 0,62 0,54 40,46 80,55 110,50 150,60 200,56 250,60 300,52 300,62" \
  scene.png

# Ash in the air: sparse light specks from a fixed seed, so the picture is repeatable.
convert -size 300x90 xc:'#e6dccf' \( -size 300x90 xc:black -seed 1327 +noise Random \
  -colorspace Gray -threshold 97.5% -blur 0x0.5 \) -alpha off -compose CopyOpacity -composite specks.png
convert scene.png \( specks.png -channel A -evaluate multiply 0.8 +channel \) -composite scene2.png

# The name, amber with a dark edge so it reads at this size.
convert scene2.png -font "$serif" -pointsize 34 -gravity west \
  -fill '#00000099' -annotate +18-4 'Velthane' \
  -stroke '#2a1608' -strokewidth 2 -fill '#f3b35b' -annotate +16-6 'Velthane' \
  -stroke none -fill '#f3b35b' -annotate +16-6 'Velthane' \
  -quality 90 -strip -sampling-factor 4:2:0 -interlace none banner.jpg

# Icon: an amber V on an ash-dark tile.
convert -size 32x32 xc:none -fill '#2a2522' -draw "roundrectangle 0,0 31,31 5,5" \
  -fill '#c9742a' -draw "roundrectangle 2,20 29,29 3,3" \
  -font "$sans" -pointsize 26 -gravity center -fill '#f3b35b' -stroke '#2a1608' -strokewidth 1 \
  -annotate +0-1 'V' -strip icon.png
convert icon.png \( icon.png -resize 16x16 \) icon.ico

rm -f sky.png ground.png base.png scene.png specks.png scene2.png
