#!/usr/bin/env bash
# Configures (once) and builds the tree incrementally. Usage: build.sh [build-dir] [extra cmake args...]
# A folder whose configure failed half-way has a cache but no build file; it is configured again.
set -euo pipefail
# A build folder given as a relative path is taken from where the script was started.
caller=$PWD
cd "$(dirname "$0")/.."
# shellcheck source=scripts/build-folder.sh
source scripts/build-folder.sh

usage() {
    cat <<'TEXT'
Usage: build.sh [BUILD-DIR [CMAKE-OPTION...]]

Configures BUILD-DIR with CMake the first time, then builds what changed. Without BUILD-DIR,
build/ in the source tree; when the tree cannot be written (a read-only checkout),
~/.cache/ostrel-programmer/build instead, which the first line then names. The generator is
Ninja, or the one CMAKE_GENERATOR names. CMAKE-OPTIONs, such as -DOSTREL_SANITIZE=ON, go to the
first configure.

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
if [ $# -gt 0 ]; then
    named=$1
    shift
    build_dir=$named
    [[ $build_dir == /* ]] || build_dir=$caller/$build_dir
else
    named=$(default_build_dir)
    build_dir=$named
    [ "$named" = build ] || echo "build.sh: the source tree cannot be written; building into $named"
fi
for option in "$@"; do
    if [[ $option != -* ]]; then
        echo "build.sh: after the build folder come CMake options such as -DNAME=VALUE, not '$option'; see 'build.sh --help'" >&2
        exit 2
    fi
done
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "build.sh: would build into $named${*:+ configured with $*}"
    exit 0
fi
# A compiler cache, where the machine has one, makes rebuilds of other folders and checkouts cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
    cmake -S . -B "$build_dir" -G "${CMAKE_GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "${launcher[@]}" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
