#!/usr/bin/env bash
# Builds and runs the ledger's benchmark on a PostgreSQL server of its own.
# Usage: run-ledger-bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-ledger-bench.sh [BUILD-DIR]

Builds into BUILD-DIR (default build) and times the ledger's transactions on a PostgreSQL
server of its own (a cluster in a temporary folder, on loopback, commits on disk): the claim,
intent and outcome of each unit for one station and for eight at once on a plan of 512 units,
and reading back a plan of 100,000 entries. Then eight ostrel-cli stations behind ostrel-devsim
device servers work one plan of 512 units in the ledger, against eight plans of 64 in record
files, with the ledger's CPU in each station, and a plan of 100,000 entries is brought in and
reported on. Takes about eight minutes.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "run-ledger-bench.sh: unknown option '$1'; see 'run-ledger-bench.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run-ledger-bench.sh: one build folder only, not also '$2'; see 'run-ledger-bench.sh --help'" >&2
    exit 2
fi
build=${1:-build}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-ledger-bench.sh: would build into $build and run the ledger's benchmark"
    exit 0
fi
scripts/build.sh "$build"
"$build/ostrel-ledger-bench"
"$build/ostrel-stations-bench" "$build/ostrel-cli" "$build/ostrel-devsim"
