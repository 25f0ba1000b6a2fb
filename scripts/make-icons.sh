#!/usr/bin/env bash
# Makes the desktop icons (48, 128 and 256 pixels square) from the logo, padded to a square
# with transparency, into resources/icons/<size>x<size>/ostrel-programmer.png.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 48 128 256; do
    mkdir -p "resources/icons/${size}x${size}"
    convert resources/logo.png -background none -gravity center -extent 341x341 \
        -resize "${size}x${size}" -depth 8 \
        -define png:exclude-chunks=date,time -strip \
        "PNG32:resources/icons/${size}x${size}/ostrel-programmer.png"
done
