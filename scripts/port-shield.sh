#!/usr/bin/env bash
# port-shield.sh COMMAND [ARGS...]: runs COMMAND where no real serial port can be reached.
#
# The machines that run our tests may have serial ports wired to equipment that is not ours.
# COMMAND runs in a private mount namespace (unshare -m --propagation private) in which /dev/null
# is bound over every serial device node present at the start: /dev/ttyS*, /dev/ttyUSB*,
# /dev/ttyACM*, /dev/ttyAMA*, /dev/rfcomm*, /dev/ttymxc* and any other character device under
# /dev whose major /proc/devices names as a serial driver's (tty..., rfcomm, ircomm, hvc...; the
# virtual consoles that share the 8250 driver's major are left alone). Inside, opening such a port
# opens /dev/null, whatever the program is: a static binary, a raw system call, a Wine program
# whose COM ports link to /dev/ttyS* or /dev/ttyUSB*. Outside nothing changes, and the binds go
# away with the namespace's last process. When /proc/devices cannot be read, every character
# device but null, zero, full, random, urandom, tty, ptmx and the pseudo-terminals is covered.
#
# It prints one line on standard error saying which devices it covered, and exports
# OSTREL_PORT_SHIELD (the namespace's identity), so that a nested call (a script of the suite
# started from within it) runs its command at once.
#
# It needs root, as CI has. Without root, or where unshare is missing or the system refuses a
# mount namespace, it says so on one line and runs COMMAND as it is: the guard preloaded into
# every test (tests/common/RealPortGuard.cpp) is then the only layer.
#
# Not covered: a device node that appears after the start (an adapter plugged in during the run)
# or one made elsewhere with mknod; the guard refuses those in the programs it is loaded into.
#
# Exit status: COMMAND's; 125 when the namespace was made but a device could not be covered.
set -euo pipefail

usage() {
    cat <<'TEXT'
Usage: port-shield.sh COMMAND [ARGS...]

Runs COMMAND in a private mount namespace where /dev/null is bound over every serial device
present, so that nothing it starts can reach a real serial port. Needs root; without it, says
so and runs COMMAND as it is.

  -h, --help  show this help and end
TEXT
}
case ${1:-} in
"")
    echo "port-shield.sh: give the command to run; see 'port-shield.sh --help'" >&2
    exit 2
    ;;
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "port-shield.sh: unknown option '$1'; the command comes first; see 'port-shield.sh --help'" >&2
    exit 2
    ;;
esac
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "port-shield.sh: would run $* with the real serial ports out of reach"
    exit 0
fi

namespace=$(readlink /proc/self/ns/mnt 2>/dev/null || echo unknown)
self=$(readlink -f "${BASH_SOURCE[0]}")

say() { echo "port-shield: $*" >&2; }

# Serial drivers by the names /proc/devices gives them (tests/common/RealPortGuard.cpp knows the
# same ones).
serial_majors() {
    awk '/^Character devices:/ { character = 1; next }
         /^Block devices:/ { character = 0 }
         character && NF == 2 && ($2 ~ /^tty/ || $2 ~ /serial|uart/ ||
                                  $2 ~ /^(rfcomm|ircomm|hvc|hvcs|cua)$/) { print $1 }' \
        /proc/devices
}

# Character devices that are no serial line, for when /proc/devices cannot be read.
harmless() {
    local major=$1 minor=$2
    case "$major:$minor" in
        1:3 | 1:5 | 1:7 | 1:8 | 1:9 | 5:0 | 5:2) return 0 ;;
    esac
    [ "$major" -ge 128 ] && [ "$major" -le 143 ]
}

# Prints the device nodes to cover, one a line.
serial_nodes() {
    local majors=() known=1 node major minor
    if [ -r /proc/devices ] && mapfile -t majors < <(serial_majors); then :; else known=0; fi
    {
        for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA* /dev/rfcomm* /dev/ttymxc*; do
            if [ -c "$node" ] && [ ! -L "$node" ]; then echo "$node"; fi
        done
        # stat prints the numbers in hexadecimal.
        find /dev -type c -exec stat -c '%t %T %n' {} + 2>/dev/null | while read -r major minor node; do
            major=$((16#$major))
            minor=$((16#$minor))
            if [ "$known" = 1 ]; then
                # Virtual consoles share the 8250 driver's major (4) below minor 64.
                if [ "$major" = 4 ] && [ "$minor" -lt 64 ]; then continue; fi
                if [[ " ${majors[*]} " == *" $major "* ]]; then echo "$node"; fi
            elif ! harmless "$major" "$minor"; then
                echo "$node"
            fi
        done
    } | sort -u
}

case "${OSTREL_PORT_SHIELD:-}" in
    "$namespace" | guard-only)
        # Already shielded (or already told that it cannot be).
        exec "$@"
        ;;
    outside:*)
        # The second step, run by unshare in the new namespace.
        if [ "${OSTREL_PORT_SHIELD#outside:}" = "$namespace" ]; then
            say "unshare gave no new mount namespace; not running $1"
            exit 125
        fi
        covered=()
        while IFS= read -r node; do
            if ! mount --bind /dev/null "$node"; then
                say "cannot bind /dev/null over $node; not running $1"
                exit 125
            fi
            covered+=("$node")
        done < <(serial_nodes)
        export OSTREL_PORT_SHIELD=$namespace
        if [ ${#covered[@]} -eq 0 ]; then
            say "private mount namespace; no serial device on this machine to cover"
        else
            say "private mount namespace; /dev/null bound over ${covered[*]}"
        fi
        exec "$@"
        ;;
esac

without_namespace() {
    local reason=$1
    shift
    say "$reason: no private mount namespace; only the tests' preloaded guard keeps real serial ports closed"
    export OSTREL_PORT_SHIELD=guard-only
    exec "$@"
}

if [ "$(id -u)" -ne 0 ]; then
    without_namespace "not root" "$@"
elif ! command -v unshare >/dev/null; then
    without_namespace "unshare is missing" "$@"
elif ! unshare -m --propagation private true 2>/dev/null; then
    without_namespace "the system refuses a mount namespace" "$@"
fi
OSTREL_PORT_SHIELD=outside:$namespace exec unshare -m --propagation private -- bash "$self" "$@"
