#!/usr/bin/env bash
# Builds the Windows programs and tests them under Wine, against simulated devices of the Linux
# build (LINUX_BUILD_DIR, default build; its guard and simulated device must be built).
#   - ostrel-cli.exe always: on Qt Core and Serial Port built for Windows (cached after the first
#     run, see scripts/build-windows.sh);
#   - the window and the installer when Qt's Gui and Widgets for Windows are in the cache, or
#     when OSTREL_WINDOWS_FULL=1 asks to build them (about 45 minutes more the first time).
# Every Wine process runs through scripts/windows/wine.sh, in a private mount namespace where the
# real serial ports are /dev/null. Usage: test-windows.sh [LINUX_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: test-windows.sh [LINUX-BUILD-DIR]

Builds ostrel-cli.exe and tests it under Wine against simulated devices of the Linux build in
LINUX-BUILD-DIR (default build); with Qt Gui and Widgets for Windows in the cache, or with
OSTREL_WINDOWS_FULL=1, also both packages, the window and the installer.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "test-windows.sh: unknown option '$1'; see 'test-windows.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "test-windows.sh: one build folder only, not also '$2'; see 'test-windows.sh --help'" >&2
    exit 2
fi
linux=${1:-build}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "test-windows.sh: would test the Windows programs against the simulated devices of $linux"
    exit 0
fi
cache=${OSTREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-programmer/windows}
export OSTREL_WINDOWS_CACHE=$cache

# Wine must be able to start at all, in the shield; nothing else skips these tests.
probe=$(mktemp -d)
status=0
OSTREL_REAL_PORT_GUARD=$(cd "$linux" && pwd)/tests/libostrel_real_port_guard.so WINEPREFIX=$probe/prefix \
    bash scripts/windows/wine.sh cmd /c ver >"$probe/out" 2>&1 || status=$?
if [ "$status" != 0 ]; then
    echo "SKIPPED: the Windows programs' tests: Wine cannot start here (status $status):"
    cat "$probe/out"
    rm -rf "$probe"
    exit 0
fi
rm -rf "$probe"

# Wine kept in its work folder: shortcuts an installer makes never reach the real home.
bash tests/windows/wine_home_test.sh "$linux"

start=$SECONDS
bash scripts/build-windows.sh --cli build-windows-cli
echo "test-windows: ostrel-cli.exe built in $((SECONDS - start)) s"
start=$SECONDS
# Tested as it is installed: beside Qt's DLLs and the compiler's runtime.
installed=$(mktemp -d)
cmake --install build-windows-cli --prefix "$installed/cli" >/dev/null
bash tests/windows/wine_cli_test.sh "$linux" "$installed/cli"
rm -rf "$installed"
echo "test-windows: ostrel-cli.exe tested under Wine in $((SECONDS - start)) s"

if [ -f "$cache/qt-6.4.2/.ostrel-recipe" ] || [ "${OSTREL_WINDOWS_FULL:-0}" = 1 ]; then
    start=$SECONDS
    bash scripts/build-windows.sh build-windows
    echo "test-windows: the window and the packages built in $((SECONDS - start)) s"
    start=$SECONDS
    unpacked=$(mktemp -d)
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
        out/ostrel-programmer-*-win64.zip "$unpacked"
    bash tests/windows/wine_window_test.sh "$linux" "$unpacked"/ostrel-programmer-*-win64 \
        "$linux/wine-window.png"
    # The window in each language with a catalogue: its words and the face the system has for it.
    for language in zh_TW zh_CN; do
        bash tests/windows/wine_window_test.sh "$linux" "$unpacked"/ostrel-programmer-*-win64 \
            "$linux/wine-window-$language.png" "$language"
    done
    rm -rf "$unpacked"
    bash tests/windows/wine_installer_test.sh "$linux" out/ostrel-programmer-*-win64-setup.exe
    echo "test-windows: the window and the installer tested under Wine in $((SECONDS - start)) s"
else
    echo "SKIPPED: the window and the installer under Wine: Qt Gui and Widgets for Windows are not built on this machine (scripts/build-windows.sh builds them; OSTREL_WINDOWS_FULL=1 makes this script do it)"
fi
