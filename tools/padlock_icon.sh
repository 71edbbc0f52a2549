#!/usr/bin/env bash
# Writes the padlock shown on a shut level button (assets/ui/padlock.png) with ImageMagick.
#
#     tools/padlock_icon.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/ui"
mkdir -p "$out"
convert -size 96x112 xc:none \
  -fill none -stroke '#c9d3e6' -strokewidth 12 \
  -draw 'arc 22,8 74,60 180,360' -draw 'line 22,34 22,52' -draw 'line 74,34 74,52' \
  -stroke none -fill '#c9d3e6' -draw 'roundrectangle 8,48 88,108 12,12' \
  -fill '#1b2540' -draw 'circle 48,72 48,63' -draw 'rectangle 44,74 52,94' \
  -strip -define png:exclude-chunks=date,time "PNG32:$out/padlock.png"
