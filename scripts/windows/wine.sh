#!/usr/bin/env bash
# wine.sh [--port COMn=PATH]... [--preload LIBRARY]... [--wait] [--] PROGRAM [ARGS...]
#
# The one way our tests and scripts start Wine. Wine links every real serial device it finds to
# a COM name at each start (/dev/ttyS0 becomes COM1, or the next free number), whatever its
# registry says, and the real ports of our machines are wired to equipment that is not ours. So:
#   - Wine runs inside scripts/port-shield.sh's private mount namespace, where /dev/null is bound
#     over every real serial device; where no namespace can be made (not root, no unshare) Wine
#     is not started at all and the exit status is 125;
#   - the real-port guard (OSTREL_REAL_PORT_GUARD, a path) is preloaded into Wine's Linux side,
#     with any --preload library (the simulated device's parity helper);
#   - WINEPREFIX must name a private prefix (a temporary folder; never ~/.wine), made here on
#     first use;
#   - each --port pins a COM name to a path (a simulated device's pseudo-terminal) in
#     HKLM\Software\Wine\Ports before PROGRAM starts;
#   - Wine's menu builder is off and HOME and the XDG folders lie inside the prefix: the builder
#     turns every shortcut an installer makes into a desktop entry that starts Wine outside the
#     shield, in a prefix where COM1 is a real port, and would leave it in the real home.
# --wait also waits for every process PROGRAM started in the prefix (an uninstaller that runs on
# from a copy of itself).
# PROGRAM may be a Windows program or one of Wine's own (wineboot, reg, msiexec). The exit status
# is PROGRAM's. WINEDEBUG stays quiet unless set.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say() { echo "wine.sh: $*" >&2; }

namespace=$(readlink /proc/self/ns/mnt 2>/dev/null || echo unknown)
case "${OSTREL_PORT_SHIELD:-}" in
    "$namespace") ;;
    guard-only)
        say "no private mount namespace to hide the real serial ports in (it needs root and unshare), so Wine is not started"
        exit 125
        ;;
    *) exec bash "$here/../port-shield.sh" bash "${BASH_SOURCE[0]}" "$@" ;;
esac

ports=()
preload=()
wait_all=0
while [ $# -gt 0 ]; do
    case "$1" in
        --port) ports+=("$2"); shift 2 ;;
        --preload) preload+=("$2"); shift 2 ;;
        --wait) wait_all=1; shift ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    say "usage: wine.sh [--port COMn=PATH]... [--preload LIBRARY]... [--wait] [--] PROGRAM [ARGS...]"
    exit 2
fi

guard=${OSTREL_REAL_PORT_GUARD:-}
if [ -z "$guard" ] || [ ! -f "$guard" ]; then
    say "OSTREL_REAL_PORT_GUARD does not name the real-port guard library; Wine is not started"
    exit 125
fi
if [ -z "${WINEPREFIX:-}" ] || [ "$(readlink -f "$WINEPREFIX")" = "$(readlink -f "$HOME/.wine")" ]; then
    say "WINEPREFIX must name a private prefix (a temporary folder)"
    exit 2
fi
export WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No downloads of Wine's .NET and HTML engines at the first start; the menu builder off whatever
# the caller overrides.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
# Whatever Wine or an installer writes for the user stays in the prefix.
home=$WINEPREFIX/home
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
export LD_PRELOAD="$guard${preload[*]:+ ${preload[*]}}"

wine=$(command -v wine64 || command -v wine || true)
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
    say "Wine is not installed"
    exit 127
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[ -x /usr/lib/wine/wineserver64 ] && wineserver=/usr/lib/wine/wineserver64

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
fi
if [ ${#ports[@]} -gt 0 ]; then
    for port in "${ports[@]}"; do
        "$wine" reg add 'HKLM\Software\Wine\Ports' /v "${port%%=*}" /d "${port#*=}" /f >/dev/null
    done
    # The links to the ports are made when Wine starts again.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
fi
status=0
"$wine" "$@" || status=$?
if [ "$wait_all" = 1 ]; then
    "$wineserver" -w 2>/dev/null || true
fi
exit $status
