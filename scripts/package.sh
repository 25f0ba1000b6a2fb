#!/usr/bin/env bash
# Builds and makes both Linux packages into out/: the Debian package
# ostrel-programmer_<version>_<arch>.deb and the portable folder ostrel-programmer-<version>.tar.gz.
# Only what the packages ship is built (no tests, no benchmarks), in a build folder of its own.
# The Windows packages come from scripts/build-windows.sh.
# Usage: package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: package.sh [BUILD-DIR]

Builds what the packages ship into BUILD-DIR (default build-package) and makes the Debian
package and the portable folder's archive in out/.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "package.sh: unknown option '$1'; see 'package.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "package.sh: one build folder only, not also '$2'; see 'package.sh --help'" >&2
    exit 2
fi
build_dir=${1:-build-package}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "package.sh: would build into $build_dir and make the packages in out/"
    exit 0
fi

scripts/install-deps.sh
scripts/build.sh "$build_dir" -DOSTREL_BUILD_TESTS=OFF
cpack -G "TGZ;DEB" --config "$build_dir/CPackConfig.cmake" -B out
rm -rf out/_CPack_Packages
