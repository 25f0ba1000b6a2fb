#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built normally, the same
# suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# short while. FUZZ_SECONDS sets the time per fuzz target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure --timeout 300

# Any sanitizer report ends the process with a failure, leaks included (the suite, Qt's part of it
# included, leaks nothing, so nothing is suppressed). The tests that talk to the simulated device
# preload the parity library ahead of the sanitizer runtime; it replaces no memory functions, so
# the runtime's check that it comes first is turned off.
scripts/build.sh build-asan -DOSTREL_SANITIZE=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:verify_asan_link_order=0 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 600

scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
