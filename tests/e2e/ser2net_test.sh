#!/usr/bin/env bash
# ostrel-cli reads and writes a simulated device through Debian's ser2net, the device server
# technicians meet in the field, over RFC 2217 on loopback. ser2net runs only with the
# configuration this test writes (one connection, 127.0.0.1, the simulated device's
# pseudo-terminal), never with its default one, and is ended by the test.
# Usage: ser2net_test.sh path/to/ostrel-devsim path/to/ostrel-cli
set -euo pipefail
devsim=$1 cli=$2

if ! command -v ser2net >/dev/null; then
    echo "SKIPPED: ser2net is not installed (scripts/install-deps.sh installs it)"
    exit 0
fi
[[ ${LD_PRELOAD:-} == *real_port_guard* ]] || { echo "FAIL: the real-port guard is not preloaded" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
    exit 1
}

# A pseudo-terminal drops the parity bit that ser2net sets, so the device sits at 8N1, which a
# program's 8E1 looks like on it too.
"$devsim" --baud 9600 --format 8N1 --address 258 --channel 5 --link "$work/dev0" \
    --log "$work/devsim.log" >"$work/devsim.out" 2>"$work/devsim.err" &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/dev0" ] && break; sleep 0.05; done
[ -e "$work/dev0" ] || fail "the simulated device did not start"
pty=$(head -n 1 "$work/devsim.out")
[[ $pty == /dev/pts/* ]] || fail "the simulated device gave no pseudo-terminal: $pty"

listening() {
    ss -Hltnp "sport = :$1" 2>/dev/null | grep -q "pid=$2,"
}

# A free port on loopback, asked of the system; another program may take it between the asking
# and ser2net's start, so a few are tried.
port=
for _ in 1 2 3 4 5; do
    candidate=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cat >"$work/ser2net.yaml" <<EOF
%YAML 1.1
---
connection: &ostrel
  accepter: telnet(rfc2217),tcp,127.0.0.1,$candidate
  connector: serialdev,$pty,9600n81,local
  options:
    mdns: false
EOF
    ser2net -n -d -u -c "$work/ser2net.yaml" >"$work/ser2net.log" 2>&1 &
    ser2net_pid=$!
    pids+=("$ser2net_pid")
    for _ in $(seq 100); do
        listening "$candidate" "$ser2net_pid" && break
        kill -0 "$ser2net_pid" 2>/dev/null || break
        sleep 0.05
    done
    if listening "$candidate" "$ser2net_pid"; then
        port=$candidate
        break
    fi
    kill "$ser2net_pid" 2>/dev/null || true
done
[ -n "$port" ] || fail "ser2net did not listen"
# It listens on loopback and nowhere else.
others=$(ss -Hltnp 2>/dev/null | grep "pid=$ser2net_pid," | awk '{ print $4 }' | grep -v "^127\.0\.0\.1:$port$" || true)
[ -z "$others" ] || fail "ser2net listens on $others too"

url=rfc2217://127.0.0.1:$port
# The scan finds the device at its speed; which of 8E1 and 8N1 it names the pseudo-terminal
# cannot tell.
output=$("$cli" read --port "$url") || fail "read ended with status $?: $output"
[[ $output =~ ^$url:\ 9600\ 8[EN]1,\ address\ 258,\ channel\ 5\ \(415\ MHz\)$ ]] \
    || fail "read printed: $output"
echo "ok: read through ser2net: $output"

output=$("$cli" write --port "$url" --line 9600-8N1 --set-line 38400-8N1 --set-address 100) \
    || fail "write ended with status $?: $output"
[ "$output" = "$url: wrote 38400 8N1, address 100, channel 5 (415 MHz), verified" ] \
    || fail "write printed: $output"
grep -q "now at 38400 8N1, address 100, channel 5" "$work/devsim.log" || fail "the device did not take the write"
output=$("$cli" read --port "$url" --line 38400-8N1) || fail "the read after the write ended with status $?"
[ "$output" = "$url: 38400 8N1, address 100, channel 5 (415 MHz)" ] || fail "the read after the write printed: $output"
echo "ok: write through ser2net moved the device: $output"
