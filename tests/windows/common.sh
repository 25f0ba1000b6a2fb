# Sourced by the Wine tests, after setting linux (the Linux build folder, absolute): a scratch
# folder with the test's own Wine prefix, the processes to end when the test does, and the
# simulated device, display and window helpers. Wine itself starts only through $wine_sh.
wine_sh=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows" && pwd)/wine.sh
devsim=$linux/ostrel-devsim
parity_helper=$linux/libostrel_parity_preload.so
export OSTREL_REAL_PORT_GUARD=$linux/tests/libostrel_real_port_guard.so

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; cat "$log" >&2; done
    exit 1
}

# start_device NAME ARGS...: a simulated device; its pseudo-terminal's path in $pty.
start_device() {
    local name=$1
    shift
    "$devsim" "$@" --link "$work/$name" --log "$work/$name.log" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    for _ in $(seq 100); do [ -e "$work/$name" ] && break; sleep 0.05; done
    [ -e "$work/$name" ] || fail "the simulated device $name did not start"
    pty=$(head -n 1 "$work/$name.out")
    [[ $pty == /dev/pts/* ]] || fail "the simulated device gave no pseudo-terminal: $pty"
}

# start_display: a virtual display of the test's own, in DISPLAY.
start_display() {
    export DISPLAY=:$((120 + RANDOM % 120))
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && return; sleep 0.1; done
    fail "the virtual display did not start"
}

# wait_for_window TITLE_PATTERN: the first visible window so named, in $window.
wait_for_window() {
    window=
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && return
        sleep 0.2
    done
    fail "no window named $1 appeared"
}

# wait_until_gone TITLE_PATTERN: until no visible window is so named (at most 20 s).
wait_until_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window $1 stayed"
}

# The places outside the work folder where Wine's menu builder or an installer would leave
# something a desktop shows or starts: the home folder's own entries, its menus, desktop entries,
# icons and desktop, and the system's desktop entries and menus.
outside_places() {
    local home=$1
    printf '%s\n' "$home" "$home/.local/share/applications" "$home/.config/menus" \
        "$home/.local/share/desktop-directories" "$home/.local/share/icons" \
        "$home/.local/share/mime" "$home/Desktop" "$home/.wine" \
        /usr/share/applications /usr/local/share/applications /etc/xdg/menus
}
# snapshot_outside FILE: every file and folder in those places (the home folder's top level only),
# with its time of change, into FILE.
snapshot_outside() {
    local home=${real_home:-$HOME} place
    {
        find "$home" -mindepth 1 -maxdepth 1 -printf '%p %y\n' 2>/dev/null
        outside_places "$home" | tail -n +2 | while read -r place; do
            if [ -e "$place" ]; then find "$place" -printf '%p %y %T@\n' 2>/dev/null; fi
        done
    } | sort >"$1"
}
# check_outside_unchanged BEFORE WHAT: fails when anything in those places differs from the
# snapshot in BEFORE.
check_outside_unchanged() {
    snapshot_outside "$work/outside.after"
    local changes
    changes=$(diff "$1" "$work/outside.after" | grep '^[<>]' | head -n 20) || true
    [ -z "$changes" ] || fail "$2 changed things outside the work folder:
$changes"
}
real_home=$HOME
