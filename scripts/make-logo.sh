#!/usr/bin/env bash
# Draws the product logo (341 x 112, transparent) into resources/logo.png, and the same stretched
# in proportion to the banner's 69 pixels into resources/logo-banner.png, so that the window
# need not scale it at every start; the window takes the banner copy's pixels as they are
# (8-bit RGBA, resources/logo-banner.rgba), so that it need not decode it either.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: make-logo.sh

Draws the logo into resources/logo.png and its banner copy into resources/logo-banner.png,
whose pixels the window shows from resources/logo-banner.rgba.

  -h, --help  show this help and end
TEXT
}
if [ $# -gt 0 ]; then
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    esac
    echo "make-logo.sh: takes no arguments, not '$1'; see 'make-logo.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "make-logo.sh: would draw resources/logo.png, resources/logo-banner.png and resources/logo-banner.rgba"
    exit 0
fi
convert -size 341x112 xc:none \
    -fill '#0080FF' -stroke white -strokewidth 6 -draw 'roundrectangle 6,6 106,106 18,18' \
    -fill none -stroke white -strokewidth 7 \
    -draw 'arc 30,30 82,82 200,340' -draw 'arc 42,42 70,70 200,340' \
    -fill white -stroke none -draw 'circle 56,62 56,69' \
    -fill '#0080FF' -stroke none -font Liberation-Sans-Bold -pointsize 50 \
    -draw "text 116,78 'OSTREL'" \
    -define png:exclude-chunks=date,time -strip resources/logo.png
convert resources/logo.png -filter Lanczos -resize 69x26 \
    -define png:exclude-chunks=date,time -strip PNG32:resources/logo-banner.png
convert resources/logo-banner.png -depth 8 RGBA:resources/logo-banner.rgba
