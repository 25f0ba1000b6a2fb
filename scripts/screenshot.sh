#!/usr/bin/env bash
# Starts the program on a virtual display and saves a picture of its window.
# Usage: screenshot.sh [output.png] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: screenshot.sh [OUTPUT.png [BUILD-DIR]]

Starts the window of BUILD-DIR (default build) on a virtual display and saves a picture of it
in OUTPUT.png (default docs/window.png).

  -h, --help  show this help and end
TEXT
}
for argument in "$@"; do
    case $argument in
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        echo "screenshot.sh: unknown option '$argument'; see 'screenshot.sh --help'" >&2
        exit 2
        ;;
    esac
done
if [ $# -gt 2 ]; then
    echo "screenshot.sh: a picture and a build folder only, not also '$3'; see 'screenshot.sh --help'" >&2
    exit 2
fi
out=${1:-docs/window.png}
build_dir=${2:-build}
if [[ $out != *.png ]]; then
    echo "screenshot.sh: the picture is a .png file, not '$out'; see 'screenshot.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "screenshot.sh: would save the window of $build_dir in $out"
    exit 0
fi
mkdir -p "$(dirname "$out")"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
work=$(mktemp -d)
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
sleep 1

# A copy of the program in a scratch folder keeps its settings file out of the build tree.
cp "$build_dir/ostrel-programmer" "$work/"
DISPLAY=$display "$work/ostrel-programmer" &
app_pid=$!
win=""
for _ in $(seq 50); do
    win=$(DISPLAY=$display xdotool search --name 'Ostrel-4.5 Programmer' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || { echo "The window did not appear." >&2; exit 1; }
sleep 1
DISPLAY=$display import -window "$win" "$out"
echo "Saved $out"
