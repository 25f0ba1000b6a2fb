#!/usr/bin/env bash
# ostrel-cli.exe, built for Windows, against simulated devices under Wine: the COM port names,
# the line settings and the parity reach the device, the exit codes and the messages are the
# Windows program's own; a plan made, worked through and reported on, each file written to
# standard output with its rows' CR LF once, and the paths in one form. Wine runs only through scripts/windows/wine.sh (private mount namespace,
# guard preloaded, COM ports pinned to the simulated devices' pseudo-terminals).
# Usage: wine_cli_test.sh LINUX_BUILD_DIR WINDOWS_PROGRAM_FOLDER (ostrel-cli.exe as installed)
set -euo pipefail
linux=$(cd "$1" && pwd) programs=$(cd "$2" && pwd)
cli=$programs/ostrel-cli.exe
source "$(dirname "$0")/common.sh"

# cli EXPECTED_STATUS ARGS...: runs ostrel-cli.exe; its output (CR LF made LF) in $output. A
# pseudo-terminal keeps no parity bit: the parity helper, in Wine too, keeps it for the simulated
# devices. A program that does not end within a minute fails the test.
cli() {
    local expected=$1 status=0
    shift
    output=$(timeout 60 bash "$wine_sh" --preload "$parity_helper" -- "$cli" "$@" 2>"$work/stderr.txt") \
        || status=$?
    output=${output//$'\r'/}
    errors=$(tr -d '\r' <"$work/stderr.txt")
    [ "$status" = "$expected" ] \
        || fail "ostrel-cli.exe $* ended with $status, not $expected: $output / $errors"
}

# cli_into FILE EXPECTED_STATUS ARGS...: the same with standard output into FILE, byte for byte,
# as a shell's > writes it.
cli_into() {
    local file=$1 expected=$2 status=0
    shift 2
    timeout 60 bash "$wine_sh" --preload "$parity_helper" -- "$cli" "$@" >"$file" 2>"$work/stderr.txt" \
        || status=$?
    [ "$status" = "$expected" ] \
        || fail "ostrel-cli.exe $* > $file ended with $status, not $expected: $(tr -d '\r' <"$work/stderr.txt")"
}

# lines_end_in_crlf FILE: every line of FILE ends in one CR LF, none in LF alone or CR CR LF.
lines_end_in_crlf() {
    python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
assert data.endswith(b"\r\n"), data[-20:]
assert b"\r\r" not in data, data[:200]
assert data.count(b"\n") == data.count(b"\r\n"), data[:200]' "$1"
}

start_device com7 --baud 19200 --format 8N1 --address 258 --channel 5
com7=$pty
start_device com8 --baud 19200 --format 8E1 --address 7 --channel 31
com8=$pty
start_device com9 --baud 9600 --format 8N1 --mode silent
com9=$pty
start_device com12 --baud 19200 --format 8N1 --address 0 --channel 0
com12=$pty
# The first start makes the prefix and pins the ports; the real ports are /dev/null here.
bash "$wine_sh" --port COM7="$com7" --port COM8="$com8" --port COM9="$com9" --port COM12="$com12" \
    -- cmd /c ver >/dev/null 2>&1 || fail "Wine did not start"
real=$(readlink "$WINEPREFIX/dosdevices/com7")
[ "$real" = "$com7" ] || fail "COM7 leads to $real, not the simulated device's $com7"

cli 0 --version
[[ $output == "ostrel-cli 4.5.2"* ]] || fail "--version printed: $output"
echo "ok: $output"

# The port list comes from the registry's table of serial ports.
cli 0 ports
grep -qx 'COM7.*' <<<"$output" || fail "ports printed: $output"
echo "ok: ports lists COM7"

cli 0 read --port COM7
[ "$output" = "COM7: 19200 8N1, address 258, channel 5 (415 MHz)" ] || fail "read printed: $output"
echo "ok: read: $output"

# Lower case, as a user may type it, names the same port.
cli 0 read --port com7 --line 19200-8N1 --json
python3 -c 'import json, sys
report = json.loads(sys.argv[1])
assert report["port"].upper() == "COM7", report
assert report["ok"] and report["address"] == 258, report' "$output" || fail "--json printed: $output"
echo "ok: read --json parses"

# The parity is the one the program sets: a device at 8E1 answers 8E1, and nothing at 8N1.
cli 0 read --port COM8
[ "$output" = "COM8: 19200 8E1, address 7, channel 31 (441 MHz)" ] || fail "read at 8E1 printed: $output"
cli 1 read --port COM8 --line 19200-8N1
grep -q 'Nothing came back at 19200 8N1' <<<"$output$errors" || fail "a read at 8N1 printed: $output / $errors"
echo "ok: parity: found at 8E1, not at 8N1"

cli 0 write --port COM7 --line 19200-8N1 --set-line 38400-8E1 --set-address 1000 --set-channel 9
[ "$output" = "COM7: wrote 38400 8E1, address 1000, channel 9 (419 MHz), verified" ] \
    || fail "write printed: $output"
grep -q "now at 38400 8E1, address 1000, channel 9" "$work/com7.log" || fail "the device did not take the write"
echo "ok: write: $output"

cli 1 read --port COM9 --line 9600-8N1
echo "ok: a silent device: exit 1"

# Ctrl+C (SIGINT, which Wine hands to the console program as its Ctrl+C) stops the scan.
(sleep 3; pkill -INT -f "^$cli read --port COM9\$") &
pids+=($!)
cli 130 read --port COM9
[[ $output == *"stopped before the device answered"* ]] || fail "Ctrl+C printed: $output / $errors"
echo "ok: Ctrl+C: exit 130: $output"

# COM5 is nobody's port.
cli 3 read --port COM5
[[ $output$errors == *'"COM5" does not exist'* ]] || fail "a missing port printed: $output / $errors"
echo "ok: a missing port: exit 3: $output$errors"

# Wrong input: nothing is opened, nothing goes on the wire.
before=$(wc -l <"$work/com7.log")
cli 2 write --port COM7 --line 19200-8N1 --set-address 70000
cli 2 write --port COM7 --set-channel abc
after=$(wc -l <"$work/com7.log")
[ "$before" = "$after" ] || fail "bad input reached the device: $(tail -n +"$((before + 1))" "$work/com7.log")"
echo "ok: bad input: exit 2, nothing sent"

# A trace file with a drive letter and backslashes.
cli 0 read --port COM7 --line 38400-8E1 --trace 'C:\users\trace.txt'
grep -q 'COM7' "$WINEPREFIX/drive_c/users/trace.txt" || fail "the trace holds: $(cat "$WINEPREFIX/drive_c/users/trace.txt")"
echo "ok: --trace C:\\users\\trace.txt"

# A plan on standard output, into a file as a shell makes it: each row ends in CR LF once.
cli_into "$work/plan.csv" 0 plan --units 2 --first-address 301 --unit-prefix W- --set-line 19200-8N1 \
    --set-channel 6
lines_end_in_crlf "$work/plan.csv" || fail "plan > file wrote: $(od -c "$work/plan.csv" | head)"
[ "$(grep -c 'W-00' "$work/plan.csv")" = 2 ] || fail "the plan holds: $(cat "$work/plan.csv")"
echo "ok: plan > file: CR LF once"

# The same plan's first unit bound to COM12, worked through, and reported on.
users=$WINEPREFIX/drive_c/users
head -n 2 "$work/plan.csv" | sed '2s/,\r$/,COM12\r/' >"$users/bench.csv"
cli 0 provision 'C:\users\bench.csv'
[[ $output == *"W-001 (COM12): wrote 19200 8N1, address 301, channel 6 (416 MHz), verified"* ]] \
    || fail "provision printed: $output / $errors"
grep -q "now at 19200 8N1, address 301, channel 6" "$work/com12.log" || fail "COM12 did not take the write"
echo "ok: provision: W-001 at COM12 verified"

cli_into "$work/report.csv" 0 report 'C:\users\bench.record.jsonl' --csv
lines_end_in_crlf "$work/report.csv" || fail "report --csv > file wrote: $(od -c "$work/report.csv" | head)"
grep -q '^W-001,verified,' "$work/report.csv" || fail "the report holds: $(cat "$work/report.csv")"
echo "ok: report --csv > file: CR LF once"

# Every path in the system's own form, the plan's as the record's.
cli 0 report 'C:\users\bench.record.jsonl' --json
python3 -c 'import json, sys
report = json.loads(sys.argv[1])
assert report["record"] == "C:\\users\\bench.record.jsonl", report["record"]
assert report["plan"].lower() == "c:\\users\\bench.csv", report["plan"]
assert report["summary"]["verified"] == 1, report["summary"]' "$output" || fail "report --json printed: $output"
echo "ok: report --json: the plan and the record with backslashes"

