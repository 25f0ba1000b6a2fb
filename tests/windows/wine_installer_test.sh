#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the programs under Program Files with a
# Start menu entry, the installed window starts from there and keeps its settings in the user's
# application data (not beside the .exe), ostrel-cli.exe runs from there, and the uninstaller
# leaves no installed file behind; nothing lands outside the work folder (the real home, the
# system's menus). Wine runs only through scripts/windows/wine.sh.
# Usage: wine_installer_test.sh LINUX_BUILD_DIR SETUP.exe
set -euo pipefail
linux=$(cd "$1" && pwd) setup=$(readlink -f "$2")
source "$(dirname "$0")/common.sh"

start_display
snapshot_outside "$work/outside.before"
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
wait_for_window '^Ostrel-4.5 Programmer'
sleep 1
# Exit, where the layout has it.
xdotool mousemove --window "$window" 321 308 click 1
wait_until_gone '^Ostrel-4.5 Programmer'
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
check_outside_unchanged "$work/outside.before" "installing, running and uninstalling under Wine"
echo "ok: nothing changed outside the work folder (home, menus, desktop entries)"
