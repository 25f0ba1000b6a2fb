#!/usr/bin/env bash
# Wine stays inside the work folder: an installer that makes Start menu and desktop shortcuts and
# its uninstaller, run under scripts/windows/wine.sh, leave nothing in the real home folder or
# the system's menus. Wine's menu builder would otherwise turn each shortcut into a desktop entry
# that starts Wine outside the port shield. Usage: wine_home_test.sh LINUX_BUILD_DIR
set -euo pipefail
linux=$(cd "$1" && pwd)
source "$(dirname "$0")/common.sh"
command -v makensis >/dev/null || fail "makensis (nsis) is not installed"

# A small installer that does what ours does with the desktop: shortcuts in the Start menu and
# on the desktop, an uninstaller that takes them away.
cat >"$work/shortcuts.nsi" <<'NSI'
Unicode true
Target amd64-unicode
OutFile "shortcuts-setup.exe"
InstallDir "$PROGRAMFILES64\Shortcut Probe"
RequestExecutionLevel user
SilentInstall silent
Section
    SetOutPath "$INSTDIR"
    File "/oname=probe.txt" "shortcuts.nsi"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateDirectory "$SMPROGRAMS\Shortcut Probe"
    CreateShortcut "$SMPROGRAMS\Shortcut Probe\Probe.lnk" "$WINDIR\notepad.exe" "$INSTDIR\probe.txt"
    CreateShortcut "$DESKTOP\Probe.lnk" "$WINDIR\notepad.exe" "$INSTDIR\probe.txt"
SectionEnd
Section "Uninstall"
    Delete "$SMPROGRAMS\Shortcut Probe\Probe.lnk"
    RMDir "$SMPROGRAMS\Shortcut Probe"
    Delete "$DESKTOP\Probe.lnk"
    Delete "$INSTDIR\probe.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
NSI
(cd "$work" && makensis -V1 shortcuts.nsi >"$work/makensis.log" 2>&1) || fail "makensis failed"

snapshot_outside "$work/outside.before"
bash "$wine_sh" --wait -- "$work/shortcuts-setup.exe" /S >"$work/setup.log" 2>&1 \
    || fail "the installer ended with $?"
find "$WINEPREFIX/drive_c" -iname 'Probe.lnk' | grep -q . || fail "the installer made no shortcut"
entries=$(find "$WINEPREFIX/home" -name '*.desktop' 2>/dev/null | head -n 5) || true
[ -z "$entries" ] || fail "Wine's menu builder ran and made desktop entries: $entries"
check_outside_unchanged "$work/outside.before" "the installer under Wine"
echo "ok: the shortcuts stayed in the prefix; no desktop entry, nothing outside the work folder"

bash "$wine_sh" --wait -- 'C:\Program Files\Shortcut Probe\Uninstall.exe' /S \
    >"$work/uninstall.log" 2>&1 || fail "the uninstaller ended with $?"
check_outside_unchanged "$work/outside.before" "the uninstaller under Wine"
echo "ok: the uninstaller left nothing outside the work folder"
