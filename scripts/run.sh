#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. When no USB serial adapter is
# attached, the simulated device starts the window beside it, at the same port path every run.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run.sh

Installs the Debian packages that are missing, builds into build/, and starts the window; with
no USB serial adapter attached, with a simulated device beside it.

  -h, --help  show this help and end
TEXT
}
if [ $# -gt 0 ]; then
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    esac
    echo "run.sh: takes no arguments, not '$1'; see 'run.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run.sh: would install what is missing, build into build/ and start the window"
    exit 0
fi

scripts/install-deps.sh
scripts/build.sh build

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting a virtual one (Xvfb :99)."
    Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:99
    sleep 1
fi

if ! compgen -G '/dev/ttyUSB*' >/dev/null && ! compgen -G '/dev/ttyACM*' >/dev/null; then
    # The device's own line settings and radio values; its frames are logged beside its port.
    log_dir=${XDG_RUNTIME_DIR:-/tmp}
    echo "No serial adapter attached: starting the window with a simulated device."
    echo "Its frame log: $log_dir/ostrel-devsim.log"
    build/ostrel-devsim --window --baud 19200 --format 8N1 --address 258 --channel 5 \
        --log "$log_dir/ostrel-devsim.log"
else
    build/ostrel-programmer
fi
