#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time.
# Usage: fuzz.sh [seconds-per-target] [target...]   (default 25 s each, every target)
# FUZZ_SECONDS sets the time too. A crash or a broken property fails the script and leaves the
# input that caused it in build-fuzz/findings/<target>/; add it to tests/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(int_grammar_fuzz inifile_fuzz frames_fuzz devsim_frame_fuzz reply_framer_fuzz
    request_parser_fuzz telnet_receiver_fuzz plan_reader_fuzz record_reader_fuzz csv_fuzz)
usage() {
    cat <<TEXT
Usage: fuzz.sh [SECONDS [TARGET...]]

Builds the fuzz targets with clang into build-fuzz/ and runs each TARGET (default: all) for
SECONDS seconds (default \$FUZZ_SECONDS, or 25). A crash or a broken property fails the script
and leaves its input in build-fuzz/findings/TARGET/.
Targets: ${all_targets[*]}

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
esac
seconds=${1:-${FUZZ_SECONDS:-25}}
shift || true
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS is a whole number of seconds, more than 0, not '$seconds'; see 'fuzz.sh --help'" >&2
    exit 2
fi
targets=("$@")
for target in "${targets[@]}"; do
    if [[ " ${all_targets[*]} " != *" $target "* ]]; then
        echo "fuzz.sh: no fuzz target '$target'; the targets are ${all_targets[*]}" >&2
        exit 2
    fi
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "fuzz.sh: would run ${targets[*]} for $seconds s each"
    exit 0
fi

build_dir=build-fuzz
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S tests/fuzz -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++-14
fi
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
for target in "${targets[@]}"; do
    seeds=tests/fuzz/corpus/$target
    # New inputs the run finds go to a scratch corpus so that the seeds in the tree stay small.
    work=$build_dir/corpus/$target
    findings=$build_dir/findings/$target
    mkdir -p "$work" "$findings"
    dict=()
    [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="tests/fuzz/$target.dict")
    log=$build_dir/$target.log
    echo "== $target: ${seconds} s"
    if "$build_dir/$target" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" \
        -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1; then
        grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$log" || true
    else
        status=1
        echo "$target FAILED; its input is in $findings/" >&2
        tail -n 40 "$log" >&2
    fi
done
exit $status
