#!/usr/bin/env bash
# Makes the desktop icons (48, 128 and 256 pixels square) from the logo, padded to a square
# with transparency, into resources/icons/<size>x<size>/ostrel-programmer.png, and the Windows
# icon resources/icons/ostrel-programmer.ico.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: make-icons.sh

Makes the desktop icons in resources/icons/ and the Windows icon from resources/logo.png.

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
    echo "make-icons.sh: takes no arguments, not '$1'; see 'make-icons.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "make-icons.sh: would make the icons in resources/icons/ from resources/logo.png"
    exit 0
fi
for size in 48 128 256; do
    mkdir -p "resources/icons/${size}x${size}"
    convert resources/logo.png -background none -gravity center -extent 341x341 \
        -resize "${size}x${size}" -depth 8 \
        -define png:exclude-chunks=date,time -strip \
        "PNG32:resources/icons/${size}x${size}/ostrel-programmer.png"
done
# The Windows programs' icon, in the sizes Explorer and the taskbar ask for.
convert resources/logo.png -background none -gravity center -extent 341x341 \
    -define icon:auto-resize=256,48,32,16 resources/icons/ostrel-programmer.ico
