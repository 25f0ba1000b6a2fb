#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. When no USB serial adapter is
# attached, the simulated device starts the window beside it, at the same port path every run.
set -euo pipefail
# A build folder given as a relative path is taken from where the script was started.
caller=$PWD
cd "$(dirname "$0")/.."
# shellcheck source=scripts/build-folder.sh
source scripts/build-folder.sh

usage() {
    cat <<'TEXT'
Usage: run.sh [BUILD-DIR]

Installs the Debian packages that are missing, builds into BUILD-DIR, and starts the window;
with no USB serial adapter attached, with a simulated device beside it. Without BUILD-DIR,
build/ in the source tree; when the tree cannot be written (a read-only checkout),
~/.cache/ostrel-programmer/build instead, which the first line then names.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "run.sh: takes a build folder, not the option '$1'; see 'run.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run.sh: takes one build folder, not also '$2'; see 'run.sh --help'" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    build_dir=$1
    [[ $build_dir == /* ]] || build_dir=$caller/$build_dir
else
    build_dir=$(default_build_dir)
    [ "$build_dir" = build ] || echo "run.sh: the source tree cannot be written; building into $build_dir"
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run.sh: would install what is missing, build into ${1:-$build_dir} and start the window"
    exit 0
fi

scripts/install-deps.sh
scripts/build.sh "$build_dir"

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
    "$build_dir/ostrel-devsim" --window --baud 19200 --format 8N1 --address 258 --channel 5 \
        --log "$log_dir/ostrel-devsim.log"
else
    "$build_dir/ostrel-programmer"
fi
