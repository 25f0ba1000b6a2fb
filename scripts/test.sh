#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built normally, the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a short
# while, and the Windows programs under Wine (scripts/test-windows.sh). FUZZ_SECONDS sets the
# time per fuzz target (default 20).
# Builds and tests run inside scripts/port-shield.sh, where every real serial port is /dev/null.
set -euo pipefail
cd "$(dirname "$0")/.."

# The second step (--shielded) runs inside the shield.
if [ "${1:-}" != --shielded ]; then
    scripts/install-deps.sh
    exec bash scripts/port-shield.sh bash scripts/test.sh --shielded
fi

scripts/build.sh build
ctest --test-dir build --output-on-failure --timeout 300

# Any sanitizer report fails the test that meets it, leaks included. The sanitized programs carry
# their options themselves (tests/sanitizers/sanitizer_defaults.cpp).
scripts/build.sh build-asan -DOSTREL_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure --timeout 600

scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

# The Windows programs, cross-built and run under Wine against the simulated device.
scripts/test-windows.sh build
