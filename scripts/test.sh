#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built normally, the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a short
# while, and the Windows programs under Wine (scripts/test-windows.sh). FUZZ_SECONDS sets the
# time per fuzz target (default 20).
# Builds and tests run inside scripts/port-shield.sh, where every real serial port is /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: test.sh

Installs what is missing, builds, and runs every test inside scripts/port-shield.sh: the suite
as built normally (build/, with CMake's default generator), the same suite with
AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), each fuzz target for
FUZZ_SECONDS seconds (default 20), and the Windows programs under Wine
(scripts/test-windows.sh). OSTREL_TEST_JOBS sets how many tests of the first suite run at once
(default 3).

  -h, --help  show this help and end
TEXT
}
# --shielded is the script's own second step, run inside the shield.
shielded=0
if [ $# -gt 0 ]; then
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    --shielded) shielded=1 ;;
    *)
        echo "test.sh: takes no arguments, not '$1'; see 'test.sh --help'" >&2
        exit 2
        ;;
    esac
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "test.sh: would install what is missing, build, and run every test in the shield"
    exit 0
fi

if [ "$shielded" = 0 ]; then
    scripts/install-deps.sh
    exec bash scripts/port-shield.sh bash scripts/test.sh --shielded
fi

# ostrel-cli.exe and the Qt it runs on (about ten minutes of both cores the first time) are
# built meanwhile at idle priority, on what the Linux suites leave of the machine: they spend
# most of their time waiting on serial timing, and any work at normal priority takes a core back
# from this build at once. It runs in a process group of its own, so that it goes with the
# script, but in the script's session: a session of its own would share the processor with this
# one as an equal, whatever its priority.
windows_log=$(mktemp)
set -m
chrt --idle 0 ionice -c 3 bash scripts/build-windows.sh --cli build-windows-cli \
    >"$windows_log" 2>&1 &
windows_build=$!
set +m
trap 'kill -- -"$windows_build" 2>/dev/null || true' EXIT

# The tests spend most of their time waiting on serial timing, so several run at once; the
# longest start first (COST in tests/*/CMakeLists.txt) and those that need the machine to
# themselves run alone (RUN_SERIAL).
# This build uses CMake's default generator, as `cmake -S . -B build` and Debian's packaging
# tools do, and the package test makes both packages from it: the ordinary build stays working.
# The others use Ninja. A build folder made before keeps the generator it was made with.
CMAKE_GENERATOR="Unix Makefiles" scripts/build.sh build
ctest --test-dir build --output-on-failure --timeout 300 -j "${OSTREL_TEST_JOBS:-3}"

# Any sanitizer report fails the test that meets it, leaks included. The sanitized programs carry
# their options themselves (tests/sanitizers/sanitizer_defaults.cpp).
scripts/build.sh build-asan -DOSTREL_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure --timeout 600 -j 2

scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

# The Windows programs, cross-built and run under Wine against the simulated device.
if ! wait "$windows_build"; then
    cat "$windows_log"
    echo "test.sh: building ostrel-cli.exe failed (above)" >&2
    exit 1
fi
tail -n 3 "$windows_log"
scripts/test-windows.sh build
