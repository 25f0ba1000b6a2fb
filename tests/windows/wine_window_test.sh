#!/usr/bin/env bash
# The window, built for Windows, under Wine on a virtual display: it opens at its design size,
# Read finds a simulated device on COM7 and shows its values, and Exit keeps them in the settings
# file beside the .exe. A picture of the window is saved for a person to look at. Wine runs only
# through scripts/windows/wine.sh.
# Usage: wine_window_test.sh LINUX_BUILD_DIR WINDOWS_PROGRAM_FOLDER [PICTURE.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd) programs=$(cd "$2" && pwd)
picture=${3:-}
devsim=$linux/ostrel-devsim
wine_sh=$here/../../scripts/windows/wine.sh
export OSTREL_REAL_PORT_GUARD=$linux/tests/libostrel_real_port_guard.so

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
    exit 1
}

display=:$((120 + RANDOM % 60))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "the virtual display did not start"

"$devsim" --baud 19200 --format 8N1 --address 258 --channel 5 --link "$work/dev" \
    --log "$work/devsim.log" >"$work/devsim.out" 2>"$work/devsim.err" &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/dev" ] && break; sleep 0.05; done
pty=$(head -n 1 "$work/devsim.out")
[[ $pty == /dev/pts/* ]] || fail "the simulated device gave no pseudo-terminal: $pty"

# The program's own copy, so its settings file lands here; the last session used COM7.
cp -r "$programs" "$work/program"
printf '[Last]\r\ncbPort_Text=COM7\r\n' >"$work/program/ostrel-programmer.ini"
bash "$wine_sh" --port COM7="$pty" -- cmd /c ver >/dev/null 2>&1 || fail "Wine did not start"

# The parity helper keeps on the pseudo-terminal the parity the program sets.
bash "$wine_sh" --preload "$linux/libostrel_parity_preload.so" -- "$work/program/ostrel-programmer.exe" \
    >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
window=
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Ostrel-4.5 Programmer' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "the window did not appear"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window: ${WIDTH}x${HEIGHT} at $X,$Y"
# Wine draws the frame itself here (no window manager): the client area is 424 x 349.
[ "$WIDTH" -ge 424 ] && [ "$WIDTH" -le 440 ] && [ "$HEIGHT" -ge 349 ] && [ "$HEIGHT" -le 400 ] \
    || fail "the window is ${WIDTH}x${HEIGHT}, not the design's 424 x 349 and a frame"
if [ -n "$picture" ]; then
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$picture"
    echo "picture: $picture"
fi

# Buttons are clicked as a user would (Read, then OK, then Exit; their places in the layout).
xdotool mousemove --window "$window" 93 308 click 1
box=
for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name '^Prompt$' 2>/dev/null | head -n 1) || true
    [ -n "$box" ] && break
    sleep 0.2
done
[ -n "$box" ] || fail "no message came after Read"
grep -q 'answered' "$work/devsim.log" || fail "the device was not asked"
if [ -n "$picture" ]; then
    import -window root -crop 800x600+300+200 +repage "${picture%.png}-read.png"
fi
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 28)) click 1
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Prompt$' >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 0.5
xdotool mousemove --window "$window" 321 308 click 1
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Ostrel-4.5 Programmer' >/dev/null 2>&1 || break
    sleep 0.2
done
for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$program" 2>/dev/null || fail "the program did not end after its window closed"
ini=$(tr -d '\r' <"$work/program/ostrel-programmer.ini")
grep -qx 'edAddr_Text=258' <<<"$ini" || fail "the settings file holds: $ini"
grep -qx 'cbPort_Text=COM7' <<<"$ini" || fail "the settings file holds: $ini"
echo "ok: the window read the device on COM7 and kept its values beside the .exe"
