#!/usr/bin/env bash
# Reads the window over AT-SPI and drives a whole Read through it, against the simulated device.
# Usage: atspi_test.sh PROGRAM DEVSIM PARITY_HELPER
# Runs on its own virtual display and session bus, with a HOME of its own.
set -euo pipefail
# Debian's own Python, which has the packaged AT-SPI bindings.
program=$1 devsim=$2 parity=$3
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 0; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null \
    || skip "python3-gi with gir1.2-atspi-2.0 is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"

work=$(mktemp -d)
cleanup() {
    status=$?
    if [ "$status" != 0 ]; then
        echo "--- display ${display:-none}; the virtual display's log:"
        cat "$work/xvfb.log" 2>/dev/null || true
    fi
    [ -n "${devsim_pid:-}" ] && kill "$devsim_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and names it once it takes connections. It must not reset when the
# accessibility bus launcher, its first client, disconnects: a program connecting then is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "the virtual display did not start" >&2; exit 1; }
display=:$(head -n 1 "$work/display")
"$devsim" --baud 19200 --format 8N1 --address 258 --channel 1 --link "$work/dev0" \
    --log "$work/frames.log" >"$work/devsim.out" 2>&1 &
devsim_pid=$!
for _ in $(seq 50); do [ -e "$work/dev0" ] && break; sleep 0.1; done
[ -e "$work/dev0" ] || { echo "the simulated device did not start" >&2; exit 1; }

# A copy of the program in a scratch folder keeps its settings file there.
cp "$program" "$work/"
mkdir -p "$work/home"
export HOME=$work/home DISPLAY=$display GSETTINGS_BACKEND=memory QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR=$work/run NO_AT_BRIDGE=0
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export OSTREL_PROGRAM=$work/$(basename "$program") OSTREL_PORT=$work/dev0
# The program alone gets the parity helper, behind the guard against real ports.
export OSTREL_PROGRAM_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$parity"
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py"
