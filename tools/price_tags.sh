#!/usr/bin/env bash
# Writes the price-tag pictures of the bike, character and gun screens (assets/ui/price_<coins>.png)
# and the coin icon (assets/ui/coin.png) with ImageMagick. A padlock, a coin and the price: the
# tag is only shown on a locked item.
#
#     tools/price_tags.sh 0 1500 2500 4000 6000 9000 11000 20000
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/ui"
mkdir -p "$out"
font="$(fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null || true)"
[ -n "$font" ] || font=DejaVu-Sans-Bold

coin() {  # coin SIZE FILE
  local s=$1 r=$(( $1 / 2 - 2 )) c=$(( $1 / 2 ))
  convert -size "${s}x${s}" xc:none \
    -fill '#b8860b' -draw "circle $c,$c $c,$((c - r))" \
    -fill '#ffd24a' -draw "circle $c,$c $c,$((c - r + s / 10))" \
    -fill '#e8a317' -font "$font" -pointsize $(( s * 6 / 10 )) -gravity center -annotate +0+0 '$' \
    -strip -define png:exclude-chunks=date,time "$2"
}

coin 64 "$out/coin.png"
coin 48 /tmp/sc-price-coin.png

for p in "$@"; do
  label="$p"
  [ "$p" = 0 ] && label=FREE
  convert -size 300x84 xc:none \
    -fill '#0c111ccc' -stroke '#ffd24a' -strokewidth 3 -draw 'roundrectangle 2,2 297,81 18,18' \
    -stroke none -fill '#ffd24a' -draw 'roundrectangle 22,36 58,66 4,4' \
    -fill none -stroke '#ffd24a' -strokewidth 5 -draw 'arc 28,16 52,48 180,360' -draw 'line 28,32 28,38' -draw 'line 52,32 52,38' \
    -stroke none -fill '#0c111c' -draw 'circle 40,48 40,44' -draw 'rectangle 38,48 42,58' \
    /tmp/sc-price-coin.png -geometry +74+18 -composite \
    -fill '#ffffff' -font "$font" -pointsize 40 -gravity west -annotate +132+0 "$label" \
    -strip -define png:exclude-chunks=date,time "$out/price_$p.png"
done
rm -f /tmp/sc-price-coin.png
