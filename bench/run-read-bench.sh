#!/usr/bin/env bash
# Builds and runs the read benchmark against the simulated device.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-read-bench.sh

Builds into build/ and reads the simulated device through the window (offscreen), five runs of
each read, printing the median, least and greatest of the attempts' durations, the reply's way
to the fields and the window thread's CPU share. Takes about three minutes.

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
    echo "run-read-bench.sh: takes no arguments, not '$1'; see 'run-read-bench.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-read-bench.sh: would build into build/ and run the read benchmark"
    exit 0
fi
scripts/build.sh build
# The preload keeps parity visible on the pseudo-terminal, as in the tests.
LD_PRELOAD=$PWD/build/libostrel_parity_preload.so build/ostrel-read-bench
