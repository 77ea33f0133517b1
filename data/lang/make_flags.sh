#!/bin/sh
# Makes the flag pictures of the options dialog's language list from the 64 x 48 country flags
# (public domain, see CREDITS.md): 60 x 40 24-bit BMPs, the 4:3 flag in a thin grey frame,
# centred on fuchsia (FF00FF), which the list shows as transparent.
# Usage: make_flags.sh FLAG_FOLDER (the folder holding gb.png, de.png, ru.png). Needs ImageMagick.
set -eu
src=${1:?flag folder}
cd "$(dirname "$0")"
for pair in english:gb german:de russian:ru; do
  lang=${pair%%:*}
  cc=${pair##*:}
  convert -size 60x40 xc:'#FF00FF' \
    \( "$src/$cc.png" -alpha off -filter Lanczos -resize '50x38!' \
       -bordercolor '#6E6E6E' -border 1 \) -geometry +4+0 -composite \
    -alpha off -type TrueColor -define bmp:format=bmp3 "BMP3:$lang.bmp"
done
