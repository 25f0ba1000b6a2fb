#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the programs under Program Files with a
# Start menu entry, the installed window starts from there and keeps its settings in the user's
# application data (not beside the .exe), ostrel-cli.exe runs from there, and the uninstaller
# leaves no installed file behind. Wine runs only through scripts/windows/wine.sh.
# Usage: wine_installer_test.sh LINUX_BUILD_DIR SETUP.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
linux=$(cd "$1" && pwd) setup=$(readlink -f "$2")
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

display=:$((180 + RANDOM % 60))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

bash "$wine_sh" --wait -- "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer ended with $?"
folder="$WINEPREFIX/drive_c/Program Files/Ostrel-4.5 Programmer"
for file in ostrel-programmer.exe ostrel-cli.exe Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll \
    README.txt Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer left out $file: $(ls -R "$folder" 2>&1 | head -30)"
done
find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Ostrel-4.5 Programmer*' | grep -q . \
    || fail "no Start menu entry"
echo "ok: installed under Program Files with a Start menu entry"

version=$(bash "$wine_sh" -- 'C:\Program Files\Ostrel-4.5 Programmer\ostrel-cli.exe' --version | tr -d '\r')
[[ $version == "ostrel-cli 4.5.2"* ]] || fail "the installed ostrel-cli printed: $version"
echo "ok: $version"

bash "$wine_sh" -- 'C:\Program Files\Ostrel-4.5 Programmer\ostrel-programmer.exe' >"$work/program.log" 2>&1 &
pids+=($!)
window=
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Ostrel-4.5 Programmer' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "the installed window did not appear"
sleep 1
# Exit, where the layout has it.
xdotool mousemove --window "$window" 321 308 click 1
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Ostrel-4.5 Programmer' >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 1
[ ! -e "$folder/ostrel-programmer.ini" ] || fail "the settings were written under Program Files"
settings=$(find "$WINEPREFIX/drive_c/users" -name ostrel-programmer.ini | head -n 1)
[ -n "$settings" ] || fail "no settings file under the user's folders"
[[ $settings == */AppData/* ]] || fail "the settings went to $settings"
echo "ok: the installed window keeps its settings in ${settings#"$WINEPREFIX"/}"

bash "$wine_sh" --wait -- 'C:\Program Files\Ostrel-4.5 Programmer\Uninstall.exe' /S \
    >"$work/uninstall.log" 2>&1 || fail "the uninstaller ended with $?"
left=$(find "$folder" -type f 2>/dev/null || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
! find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Ostrel-4.5 Programmer*' | grep -q . \
    || fail "the Start menu entry stayed"
echo "ok: the uninstaller removed every installed file"
