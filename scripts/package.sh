#!/usr/bin/env bash
# Builds and makes both packages into out/: the Debian package
# ostrel-programmer_<version>_<arch>.deb and the portable folder ostrel-programmer-<version>.tar.gz.
# Usage: package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

scripts/install-deps.sh
scripts/build.sh "$build_dir"
cpack -G "TGZ;DEB" --config "$build_dir/CPackConfig.cmake" -B out
