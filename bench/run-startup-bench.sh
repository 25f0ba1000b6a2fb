#!/usr/bin/env bash
# Builds the start-up probes and compares the program with a bare Qt window on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: run-startup-bench.sh [--runs N | --instructions]

Builds into build/ and starts, on a virtual display, the program's own start-up and a bare Qt
window built from the same form, alternately, N times each (default 15), and prints the medians
and the pairs' ratios of the time to the window's first paint event and to its first frame
shown (the logo and the banner's text painted), and the medians of each one's peak resident
memory; once under each of LANG=C, zh_TW.UTF-8 and zh_CN.UTF-8 (the program in English,
Traditional and Simplified Chinese; the bare window has no catalogue).

  --instructions  count instead, once each under valgrind's callgrind, the instructions each
                  runs until those moments: unlike times, they do not depend on what else the
                  machine is doing
  -h, --help      show this help and end
TEXT
}
runs=()
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    --runs)
        if ! [[ ${2:-} =~ ^[1-9][0-9]*$ ]]; then
            echo "run-startup-bench.sh: --runs takes a whole number of runs, more than 0, not '${2:-}'; see 'run-startup-bench.sh --help'" >&2
            exit 2
        fi
        runs=(--runs "$2")
        shift
        ;;
    --instructions)
        runs=(--instructions)
        ;;
    *)
        echo "run-startup-bench.sh: unknown argument '$1'; see 'run-startup-bench.sh --help'" >&2
        exit 2
        ;;
    esac
    shift
done
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "run-startup-bench.sh: would build into build and compare the start-ups${runs[*]:+ (${runs[*]})}"
    exit 0
fi

scripts/build.sh build

display=:$((80 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
# Copies in a scratch folder keep the probe's settings file out of the build tree.
cp build/ostrel-startup-probe build/ostrel-startup-bare "$work/"
for locale in C zh_TW.UTF-8 zh_CN.UTF-8; do
    echo "LANG=$locale:"
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u OSTREL_LANGUAGE LANG="$locale" DISPLAY="$display" \
        python3 bench/startup_bench.py "$work/ostrel-startup-probe" "$work/ostrel-startup-bare" \
        "${runs[@]}"
done
