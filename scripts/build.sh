#!/usr/bin/env bash
# Configures (once) and builds the tree incrementally. Usage: build.sh [build-dir] [extra cmake args...]
# A folder whose configure failed half-way has a cache but no build file; it is configured again.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: build.sh [BUILD-DIR [CMAKE-OPTION...]]

Configures BUILD-DIR (default build) with CMake and Ninja the first time, then builds what
changed. CMAKE-OPTIONs, such as -DOSTREL_SANITIZE=ON, go to the first configure.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "build.sh: the build folder comes first, not '$1'; see 'build.sh --help'" >&2
    exit 2
    ;;
esac
build_dir=${1:-build}
shift || true
for option in "$@"; do
    if [[ $option != -* ]]; then
        echo "build.sh: after the build folder come CMake options such as -DNAME=VALUE, not '$option'; see 'build.sh --help'" >&2
        exit 2
    fi
done
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "build.sh: would build into $build_dir${*:+ configured with $*}"
    exit 0
fi

# A compiler cache, where the machine has one, makes rebuilds of other folders and checkouts cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
