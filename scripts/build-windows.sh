#!/usr/bin/env bash
# Builds the Windows programs on this Linux machine and makes their packages:
#   out/ostrel-programmer-<version>-win64.zip        the portable folder
#   out/ostrel-programmer-<version>-win64-setup.exe  the installer
#
# Qt for Windows is built once (about 45 minutes on two cores) into a cache outside the tree,
# ${OSTREL_WINDOWS_CACHE:-~/.cache/ostrel-programmer/windows}, and reused by every later run.
# --cli builds ostrel-cli.exe alone on Qt Core and Qt Serial Port (about 10 minutes the first
# time), as the tests do, and makes no package.
set -eEuo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: build-windows.sh [--cli] [BUILD-DIR]

Builds the Windows programs with MinGW-w64 and makes their packages in out/:
ostrel-programmer-<version>-win64.zip and ostrel-programmer-<version>-win64-setup.exe.
Qt for Windows is built into a cache the first time (about 45 minutes on two cores):
${OSTREL_WINDOWS_CACHE:-~/.cache/ostrel-programmer/windows}.

  --cli       build ostrel-cli.exe alone (Qt Core and Serial Port only), no packages
  BUILD-DIR   the build folder (default build-windows, or build-windows-cli with --cli)
  -h, --help  show this help and end
TEXT
}

cli_only=0
build_dir=
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    --cli) cli_only=1 ;;
    -*)
        echo "build-windows.sh: unknown option '$1'; see 'build-windows.sh --help'" >&2
        exit 2
        ;;
    *)
        if [ -n "$build_dir" ]; then
            echo "build-windows.sh: one build folder only, not also '$1'; see 'build-windows.sh --help'" >&2
            exit 2
        fi
        build_dir=$1
        ;;
    esac
    shift
done
if [ -z "$build_dir" ]; then
    if [ "$cli_only" = 1 ]; then build_dir=build-windows-cli; else build_dir=build-windows; fi
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    if [ "$cli_only" = 1 ]; then
        echo "build-windows.sh: would build ostrel-cli.exe into $build_dir"
    else
        echo "build-windows.sh: would build the programs into $build_dir and the packages into out/"
    fi
    exit 0
fi

# A step that fails says which it was, so that a build that ends early never ends in silence.
trap 'echo "build-windows.sh: failed with status $? at line $LINENO: $BASH_COMMAND" >&2' ERR

scripts/install-deps.sh
cache=${OSTREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-programmer/windows}
mkdir -p "$cache"
if [ "$cli_only" = 1 ]; then
    qt=$cache/qt-6.4.2-core
    bash scripts/windows/build-qt.sh "$qt" --core
    build_window=OFF
else
    qt=$cache/qt-6.4.2
    bash scripts/windows/build-qt.sh "$qt"
    build_window=ON
fi

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt;/usr/x86_64-w64-mingw32" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DOSTREL_BUILD_WINDOW="$build_window"
fi
cmake --build "$build_dir" --parallel "$(nproc)"

if [ "$cli_only" = 0 ]; then
    cpack -G "ZIP;NSIS" --config "$build_dir/CPackConfig.cmake" -B out
    rm -rf out/_CPack_Packages
    ls -l out/*win64*
fi
