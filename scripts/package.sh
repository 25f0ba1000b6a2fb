#!/usr/bin/env bash
# Builds and packs the portable folder into out/ostrel-programmer-<version>.tar.gz.
# Usage: package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

scripts/install-deps.sh
scripts/build.sh "$build_dir"
cpack -G TGZ --config "$build_dir/CPackConfig.cmake" -B out
