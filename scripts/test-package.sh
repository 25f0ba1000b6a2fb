#!/usr/bin/env bash
# Builds the portable package, unpacks it into a scratch folder and checks it as a user gets it:
# its files, the desktop entry its script installs, and a Read of the simulated device through
# the unpacked program on a virtual display, which must leave the settings file in that folder.
# Usage: test-package.sh [build-dir] [parity-preload.so]   (ctest passes both)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
preload=${2:-$build/libostrel_parity_preload.so}
[ -f "$preload" ] || { echo "No parity preload at $preload" >&2; exit 1; }

tmp=$(mktemp -d /tmp/ostrel-package.XXXXXX)
pids=()
passed=0
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ "$passed" = 1 ]; then rm -rf "$tmp"; else echo "Kept for a look: $tmp" >&2; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# wait_for SECONDS COMMAND...: true as soon as COMMAND succeeds, false when the time is up.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

echo "== Package"
cpack -G TGZ --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" \
    || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
archives=("$tmp"/cpack/ostrel-programmer-*.tar.gz)
[ -f "${archives[0]}" ] || fail "no archive made"
# A space in the path: the program, its settings file and the menu entry must cope with one.
mkdir "$tmp/unpacked here"
tar -xzf "${archives[0]}" -C "$tmp/unpacked here"
pkg="$tmp/unpacked here/$(basename "${archives[0]}" .tar.gz)"
[ -d "$pkg" ] || fail "the archive does not hold the folder $(basename "$pkg")"

for f in ostrel-programmer ostrel-devsim install-desktop-entry.sh; do
    [ -x "$pkg/$f" ] || fail "$f is missing or not executable"
done
for f in README.md docs/window.png share/applications/ostrel-programmer.desktop; do
    [ -f "$pkg/$f" ] || fail "$f is missing"
done
for size in 48 128 256; do
    icon="$pkg/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon"
done
# Test equipment stays out: the parity preload is no part of the program.
stray=$(find "$pkg" -name '*.so*' -o -name '*.a' -o -name '*.ini')
[ -z "$stray" ] || fail "unexpected files in the package: $stray"
for program in ostrel-programmer ostrel-devsim; do
    # Qt comes from the system: nothing may point back into the build tree.
    if readelf -d "$pkg/$program" | grep -E 'RPATH|RUNPATH'; then fail "$program has a library path"; fi
    if ldd "$pkg/$program" | grep 'not found'; then fail "$program misses libraries"; fi
done
echo "ok: files, icons, no library paths"

echo "== Desktop entry"
desktop-file-validate "$pkg/share/applications/ostrel-programmer.desktop"
home="$tmp/home"
mkdir -p "$home"
HOME=$home XDG_DATA_HOME='' "$pkg/install-desktop-entry.sh" >/dev/null
entry="$home/.local/share/applications/ostrel-programmer.desktop"
desktop-file-validate "$entry"
grep -qxF "Exec=\"$pkg/ostrel-programmer\"" "$entry" || fail "Exec line: $(grep '^Exec=' "$entry")"
for size in 48 128 256; do
    cmp "$pkg/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png" \
        "$home/.local/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png"
done
# A folder whose name holds the characters an Exec line must escape.
# shellcheck disable=SC2016 # the $ is meant literally
odd="$tmp/"'odd $x"y\z%'
cp -r "$pkg" "$odd"
HOME=$home XDG_DATA_HOME='' "$odd/install-desktop-entry.sh" >/dev/null
desktop-file-validate "$entry"
# shellcheck disable=SC2016
grep -qxF 'Exec="'"$tmp"'/odd \\$x\\"y\\\\z%%/ostrel-programmer"' "$entry" \
    || fail "escaped Exec line: $(grep '^Exec=' "$entry")"
HOME=$home XDG_DATA_HOME='' "$odd/install-desktop-entry.sh" --remove >/dev/null
[ -z "$(find "$home/.local/share" -name 'ostrel-programmer*')" ] || fail "--remove left files"
rm -rf "$odd"
echo "ok: entry validates, points at the unpacked folder, icons installed and removed"

echo "== Read through the unpacked program"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 test -s "$tmp/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

# 19200 8N1 is the scan's fourth pair. A pseudo-terminal drops the parity bit, so without the
# preload the device would already answer the program's 19200 8E1 and the window would show
# the wrong format; with it, only 19200 8N1 gets an answer. None of the values is a default.
"$pkg/ostrel-devsim" --baud 19200 --format 8N1 --address 258 --channel 5 \
    --link "$tmp/ttyDEV" --log "$tmp/devsim.log" >"$tmp/devsim.out" &
pids+=($!)
wait_for 10 test -e "$tmp/ttyDEV" || fail "the simulated device did not start"

# Started from another folder with a clean environment: the settings file must land beside
# the program all the same, and nowhere else.
mkdir -p "$tmp/cwd" "$tmp/run"
chmod 700 "$tmp/run"
env -i -C "$tmp/cwd" PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$tmp/run" \
    DISPLAY="$DISPLAY" LD_PRELOAD="$preload" "$pkg/ostrel-programmer" >"$tmp/program.out" 2>&1 &
app=$!
pids+=("$app")

window() { xdotool search --onlyvisible --name '^Ostrel-4\.5 Programmer$' 2>/dev/null | head -n 1; }
prompt() { xdotool search --onlyvisible --name '^Prompt$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
has_prompt() { [ -n "$(prompt)" ]; }
no_prompt() { [ -z "$(prompt)" ]; }
# Ended: no process left, or one waiting to be reaped.
gone() {
    local state
    state=$(awk '{ print $3 }' "/proc/$app/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}

wait_for 20 has_window || fail "the window did not appear"
win=$(window)
# Positions inside the window: the port field, then the Read and Exit buttons.
xdotool mousemove --window "$win" 140 72 click 1
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$tmp/ttyDEV"
xdotool mousemove --window "$win" 93 309 click 1
wait_for 60 has_prompt || fail "no message after Read"
sleep 0.3
import -window "$(prompt)" "$tmp/message.png" || true
xdotool key Return
wait_for 10 no_prompt || fail "the message did not close on Enter"
xdotool mousemove --window "$win" 321 309 click 1
wait_for 20 gone || fail "the program did not end on Exit"
wait "$app" || fail "the program ended with status $?"

grep -qE 'line 19200 8N1 +answered' "$tmp/devsim.log" || fail "the device did not answer"
ini="$pkg/ostrel-programmer.ini"
[ -f "$ini" ] || fail "no settings file beside the program"
# The file has CR LF line ends.
tr -d '\r' <"$ini" >"$tmp/settings.txt"
for line in "cbPort_Text=$tmp/ttyDEV" cbBaud_Text=19200 cbData_Text=8N1 edAddr_Text=258 \
    cbFreq_Text=415; do
    grep -qxF "$line" "$tmp/settings.txt" || { cat "$tmp/settings.txt" >&2; fail "settings file lacks $line"; }
done
others=$(find "$tmp" -name '*.ini' ! -path "$ini")
[ -z "$others" ] || fail "settings written elsewhere: $others"
echo "ok: read 19200 8N1, address 258, 415 MHz; settings kept in the unpacked folder"
passed=1
