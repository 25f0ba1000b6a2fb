#!/usr/bin/env bash
# Builds and runs the ostrel-cli benchmark against simulated devices.
# Usage: run-cli-bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/build.sh "$build"
# The preload keeps parity visible on the pseudo-terminals, as in the tests; ostrel-cli inherits it.
LD_PRELOAD=$PWD/$build/libostrel_parity_preload.so "$build/ostrel-cli-bench" "$build/ostrel-cli"
