#!/usr/bin/env bash
# Builds the Windows programs on this Linux machine and makes their packages:
#   out/ostrel-programmer-<version>-win64.zip        the portable folder
#   out/ostrel-programmer-<version>-win64-setup.exe  the installer
# Usage: build-windows.sh [--cli] [build-dir]
#
# Qt for Windows is built once (about 45 minutes on two cores) into a cache outside the tree,
# ${OSTREL_WINDOWS_CACHE:-~/.cache/ostrel-programmer/windows}, and reused by every later run.
# --cli builds ostrel-cli.exe alone on Qt Core and Qt Serial Port (about 10 minutes the first
# time), as the tests do, and makes no package.
set -euo pipefail
cd "$(dirname "$0")/.."

cli_only=0
if [ "${1:-}" = --cli ]; then
    cli_only=1
    shift
fi
build_dir=${1:-build-windows$([ "$cli_only" = 1 ] && echo -cli)}

scripts/install-deps.sh
cache=${OSTREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-programmer/windows}
mkdir -p "$cache"
if [ "$cli_only" = 1 ]; then
    qt=$cache/qt-6.4.2-core
    bash scripts/windows/build-qt.sh "$qt" --core
else
    qt=$cache/qt-6.4.2
    bash scripts/windows/build-qt.sh "$qt"
fi

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt;/usr/x86_64-w64-mingw32" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DOSTREL_BUILD_WINDOW="$([ "$cli_only" = 1 ] && echo OFF || echo ON)"
fi
cmake --build "$build_dir" --parallel "$(nproc)"

if [ "$cli_only" = 0 ]; then
    cpack -G "ZIP;NSIS" --config "$build_dir/CPackConfig.cmake" -B out
    rm -rf out/_CPack_Packages
    ls -l out/*win64*
fi
