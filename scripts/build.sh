#!/usr/bin/env bash
# Configures (once) and builds the tree incrementally. Usage: build.sh [build-dir] [extra cmake args...]
# A folder whose configure failed half-way has a cache but no build file; it is configured again.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

# A compiler cache, where the machine has one, makes rebuilds of other folders and checkouts cheap.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
