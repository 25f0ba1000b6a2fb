#!/usr/bin/env bash
# Builds and runs the record file benchmark.
# Usage: run-record-bench.sh [--reports-only] [--keep DIR] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-record-bench.sh [--reports-only] [--keep DIR] [BUILD-DIR]

Builds into BUILD-DIR (default build) and measures what the record file costs: one durable append,
a provision of 64 bound units on pseudo-terminals with the intent written ahead and without it
(5 runs each, alternately), and ostrel-cli report (as text, --csv and --json) and plan --check
of records of 100,000 and 1,000,000 entries (3 runs each; about 1 GiB of temporary disk). Takes
a few minutes.

  --reports-only  measure the reports and plan --check only
  --keep DIR      write the records into DIR and leave them there; a later run with the same DIR
                  reports on them again (to compare the reports of two builds)
  -h, --help      show this help and end
TEXT
}
options=()
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    --reports-only)
        options+=(--reports-only)
        shift
        ;;
    --keep)
        if [ $# -lt 2 ] || [ -z "$2" ]; then
            echo "run-record-bench.sh: --keep takes a folder; see 'run-record-bench.sh --help'" >&2
            exit 2
        fi
        options+=(--keep "$2")
        shift 2
        ;;
    -*)
        echo "run-record-bench.sh: unknown option '$1'; see 'run-record-bench.sh --help'" >&2
        exit 2
        ;;
    *)
        break
        ;;
    esac
done
if [ $# -gt 1 ]; then
    echo "run-record-bench.sh: one build folder only, not also '$2'; see 'run-record-bench.sh --help'" >&2
    exit 2
fi
build=${1:-build}
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-record-bench.sh: would build into $build and run the record file benchmark"
    exit 0
fi
scripts/build.sh "$build"
# The preload keeps parity visible on the pseudo-terminals, as in the tests; ostrel-cli inherits it.
LD_PRELOAD=$PWD/$build/libostrel_parity_preload.so "$build/ostrel-record-bench" "${options[@]}" "$build/ostrel-cli"
