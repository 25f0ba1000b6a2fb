#!/usr/bin/env bash
# Builds the start-up probes and compares the program with a bare Qt window on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build

display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
# Copies in a scratch folder keep the probe's settings file out of the build tree.
cp build/ostrel-startup-probe build/ostrel-startup-bare "$work/"
DISPLAY=$display python3 bench/startup_bench.py "$work/ostrel-startup-probe" \
    "$work/ostrel-startup-bare" "$@"
