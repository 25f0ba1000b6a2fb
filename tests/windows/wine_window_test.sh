#!/usr/bin/env bash
# The window, built for Windows, under Wine on a virtual display: it opens at its design size,
# Read finds a simulated device on COM7 and shows its values, and Exit keeps them in the settings
# file beside the .exe. In Chinese (LANGUAGE zh_TW or zh_CN) the Read message is in the
# language, and the trace names the face chosen for it. A picture of the window is saved for a
# person to look at. Wine runs only through scripts/windows/wine.sh.
# Usage: wine_window_test.sh LINUX_BUILD_DIR WINDOWS_PROGRAM_FOLDER [PICTURE.png [LANGUAGE]]
set -euo pipefail
linux=$(cd "$1" && pwd) programs=$(cd "$2" && pwd)
picture=${3:-}
language=${4:-en}
source "$(dirname "$0")/common.sh"
# What the run's language says: the message box's title, the Read heading, the faces it may take
# (Windows' own where Wine has it, else the system's that Wine finds through fontconfig).
case $language in
zh_TW) prompt='提示訊息' heading='讀取參數成功！' faces='Microsoft JhengHei UI|Noto Sans CJK TC|AR PL UMing TW' ;;
zh_CN) prompt='提示信息' heading='读取参数成功！' faces='Microsoft YaHei UI|Noto Sans CJK SC|WenQuanYi Micro Hei' ;;
*) prompt='Prompt' heading='Read Parameter OK !' faces='' ;;
esac

start_display
start_device dev --baud 19200 --format 8N1 --address 258 --channel 5

# The program's own copy, so its settings file lands here; the last session used COM7.
cp -r "$programs" "$work/program"
printf '[Last]\r\ncbPort_Text=COM7\r\n' >"$work/program/ostrel-programmer.ini"
bash "$wine_sh" --port COM7="$pty" -- cmd /c ver >/dev/null 2>&1 || fail "Wine did not start"

# The parity helper keeps on the pseudo-terminal the parity the program sets.
trace="Z:${work//\//\\}\\trace.txt"
OSTREL_LANGUAGE=$language bash "$wine_sh" --preload "$parity_helper" -- \
    "$work/program/ostrel-programmer.exe" --trace "$trace" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
wait_for_window '^Ostrel-4.5 Programmer'
main=$window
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
wait_for_window "^$prompt\$"
box=$window
window=$main
grep -q 'answered' "$work/dev.log" || fail "the device was not asked"
if [ -n "$picture" ]; then
    import -window root -crop 800x600+300+200 +repage "${picture%.png}-read.png"
fi
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT - 28)) click 1
wait_until_gone "^$prompt\$"
sleep 0.5
xdotool mousemove --window "$window" 321 308 click 1
wait_until_gone '^Ostrel-4.5 Programmer'
for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$program" 2>/dev/null || fail "the program did not end after its window closed"
ini=$(tr -d '\r' <"$work/program/ostrel-programmer.ini")
grep -qx 'edAddr_Text=258' <<<"$ini" || fail "the settings file holds: $ini"
grep -qx 'cbPort_Text=COM7' <<<"$ini" || fail "the settings file holds: $ini"
said=$(tr -d '\r' <"$work/trace.txt")
grep -q "message: $heading" <<<"$said" || fail "the Read message was not \"$heading\": $(grep 'message:' <<<"$said")"
if [ -n "$faces" ]; then
    grep -Eq "language $language, face ($faces) ?\$" <<<"$said" \
        || fail "the face for $language is not one of $faces: $(grep 'language ' <<<"$said")"
fi
echo "ok: the window read the device on COM7 in $language ($(grep -o 'face .*' <<<"$said")) and kept its values beside the .exe"
