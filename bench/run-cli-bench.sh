#!/usr/bin/env bash
# Builds and runs the ostrel-cli benchmark against simulated devices.
# Usage: run-cli-bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-cli-bench.sh [BUILD-DIR]

Builds into BUILD-DIR (default build) and runs ostrel-cli against simulated devices: a read of
a known device, four devices in parallel against one, sixteen devices while other processes
hold 50,000 files open against the same on an idle machine, and the memory of a read (each
run's own peak). Run it inside scripts/port-shield.sh, as every program that opens ports.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "run-cli-bench.sh: unknown option '$1'; see 'run-cli-bench.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run-cli-bench.sh: one build folder only, not also '$2'; see 'run-cli-bench.sh --help'" >&2
    exit 2
fi
build=${1:-build}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-cli-bench.sh: would build into $build and run the ostrel-cli benchmark"
    exit 0
fi
scripts/build.sh "$build"
# The preload keeps parity visible on the pseudo-terminals, as in the tests; ostrel-cli inherits it.
LD_PRELOAD=$PWD/$build/libostrel_parity_preload.so "$build/ostrel-cli-bench" "$build/ostrel-cli"
