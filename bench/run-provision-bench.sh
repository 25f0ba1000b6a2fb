#!/usr/bin/env bash
# Builds and runs the provisioning benchmark against simulated devices.
# Usage: run-provision-bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-provision-bench.sh [BUILD-DIR]

Builds into BUILD-DIR (default build) and runs ostrel-cli provision against simulated devices:
one bound unit against 64 on pseudo-terminals, 64 and 256 behind ostrel-devsim device servers,
each run's peak memory, a stop in the middle, and a station's time per unit. Takes about ten
minutes; it starts 256 device servers on loopback.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "run-provision-bench.sh: unknown option '$1'; see 'run-provision-bench.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run-provision-bench.sh: one build folder only, not also '$2'; see 'run-provision-bench.sh --help'" >&2
    exit 2
fi
build=${1:-build}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-provision-bench.sh: would build into $build and run the provisioning benchmark"
    exit 0
fi
scripts/build.sh "$build"
# The preload keeps parity visible on the pseudo-terminals, as in the tests; ostrel-cli inherits it.
LD_PRELOAD=$PWD/$build/libostrel_parity_preload.so "$build/ostrel-provision-bench" \
    "$build/ostrel-cli" "$build/ostrel-devsim"
