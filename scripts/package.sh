#!/usr/bin/env bash
# Builds and makes both Linux packages into out/: the Debian package
# ostrel-programmer_<version>_<arch>.deb and the portable folder ostrel-programmer-<version>.tar.gz.
# Only what the packages ship is built (no tests, no benchmarks), in a build folder of its own.
# The Windows packages come from scripts/build-windows.sh.
# Usage: package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-package}

scripts/install-deps.sh
scripts/build.sh "$build_dir" -DOSTREL_BUILD_TESTS=OFF
cpack -G "TGZ;DEB" --config "$build_dir/CPackConfig.cmake" -B out
rm -rf out/_CPack_Packages
