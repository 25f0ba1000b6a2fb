#!/usr/bin/env bash
# Builds and runs the read benchmark against the simulated device.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
# The preload keeps parity visible on the pseudo-terminal, as in the tests.
LD_PRELOAD=$PWD/build/libostrel_parity_preload.so build/ostrel-read-bench
