#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. When no USB serial adapter is
# attached, a simulated device is started first and its port path printed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting a virtual one (Xvfb :99)."
    Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:99
    sleep 1
fi

if ! compgen -G '/dev/ttyUSB*' >/dev/null && ! compgen -G '/dev/ttyACM*' >/dev/null \
    && [ -x build/ostrel-devsim ]; then
    sim_dir=$(mktemp -d /tmp/ostrel-sim.XXXXXX)
    build/ostrel-devsim --baud 19200 --format 8N1 --address 258 --channel 5 \
        --link "$sim_dir/ttyDEV" --log "$sim_dir/devsim.log" >"$sim_dir/devsim.out" &
    pids+=($!)
    for _ in $(seq 50); do [ -e "$sim_dir/ttyDEV" ] && break; sleep 0.1; done
    echo "No serial adapter attached: a simulated device listens at $sim_dir/ttyDEV"
    echo "(19200 baud, 8N1, address 258, 415 MHz). Type that path into the port field and press Read."
    echo "Its frame log: $sim_dir/devsim.log"
fi

# A pseudo-terminal drops the parity bit; the test preload keeps it so that the simulated
# device sees the format the program really asked for.
if [ -n "${sim_dir:-}" ] && [ -f build/libostrel_parity_preload.so ]; then
    LD_PRELOAD=$PWD/build/libostrel_parity_preload.so build/ostrel-programmer
else
    build/ostrel-programmer
fi
