#!/usr/bin/env bash
# Builds and runs the provisioning benchmark against simulated devices.
# Usage: run-provision-bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-provision-bench.sh [BUILD-DIR]

Builds into BUILD-DIR (default build) and measures, side by side: ostrel-cli provision against
simulated devices (one bound unit against 64, 256 and 1024 on pseudo-terminals and behind
ostrel-devsim device servers, each run's peak memory and processor time per unit, 16 units
while other processes hold 50,000 files open, 1021 silent devices read at once, a stop in the
middle, a station's time per unit); the provisioning window opening a plan of 65,536 rows and
answering its events during a run of 10,000 units behind device servers; and the main window's
processor time during a scan. Takes about twenty minutes; it starts 1024 device servers on
loopback. Run it inside scripts/port-shield.sh, as every program that opens ports.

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
"$build/ostrel-provision-window-bench"
# The main window's part: its processor time during a scan that finds nothing, among the rest.
LD_PRELOAD=$PWD/$build/libostrel_parity_preload.so "$build/ostrel-read-bench"
