#!/usr/bin/env bash
# Builds both packages and checks them as a user gets them.
#  - The portable folder: unpacked where its path holds a space, its files, the menu entry its
#    script installs, and a Read of the simulated device through the unpacked window on a virtual
#    display, which must leave the settings file beside the program and nowhere else.
#  - The Debian package: lintian, installed with apt, both programs used from /usr/bin by an
#    unprivileged user (the window through the simulated device's demonstration, the
#    command-line program), the settings file in that user's configuration folder and nowhere
#    else, the manual pages, then removed with nothing left behind.
# Usage: test-package.sh [build-dir]   (ctest passes it). The second part needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

tmp=$(mktemp -d /tmp/ostrel-package.XXXXXX)
chmod 755 "$tmp"
installed=0
passed=0

# Every process started in the background carries this mark in its environment, and so do the
# processes those start: the test ends them all, also when it fails or is stopped, and checks
# that none is left.
mark=OSTREL_PACKAGE_TEST_RUN=$tmp
marked_processes() {
    local environ pid
    grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null | while IFS= read -r environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = $$ ] || echo "$pid"
    done
}
none_marked() { [ -z "$(marked_processes)" ]; }
end_started_processes() {
    local pid
    for pid in $(marked_processes); do kill "$pid" 2>/dev/null || true; done
    wait_for 10 none_marked && return 0
    for pid in $(marked_processes); do kill -KILL "$pid" 2>/dev/null || true; done
    wait_for 5 none_marked
}
cleanup() {
    local status=$?
    if ! end_started_processes; then
        echo "FAIL: processes the test started are still running:" >&2
        for pid in $(marked_processes); do ps -o pid=,user=,args= -p "$pid" >&2 || true; done
        status=1
        passed=0
    fi
    if [ "$installed" = 1 ]; then apt-get remove -y -qq ostrel-programmer >/dev/null 2>&1 || true; fi
    if [ "$passed" = 1 ]; then rm -rf "$tmp"; else echo "Kept for a look: $tmp" >&2; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# wait_for SECONDS COMMAND...: true as soon as COMMAND succeeds, false when the time is up.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

window() { xdotool search --onlyvisible --name '^Ostrel-4\.5 Programmer$' 2>/dev/null | head -n 1; }
prompt() { xdotool search --onlyvisible --name '^Prompt$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window)" ]; }
has_prompt() { [ -n "$(prompt)" ]; }
no_prompt() { [ -z "$(prompt)" ]; }
# Ended: no process left, or one waiting to be reaped.
gone() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}

# read_through_window PID OUTPUT PORT: in the demonstration's window of process PID, whose
# standard output goes to OUTPUT, presses Read without typing anything, closes the message with
# Enter and presses Exit; the message is saved as a picture. The demonstration fills in the
# port itself: had it not, Read would go to the first start's COM1, and the settings file checked
# afterwards would name that port, not the device's.
read_through_window() {
    local app=$1 output=$2 port=$3 win
    wait_for 20 has_window || fail "the window did not appear"
    local said
    said=$(grep -F "Simulated device at $port (" "$output") || fail "the demonstration printed: $(cat "$output")"
    if grep -qi 'type' <<<"$said"; then fail "the demonstration asks to type the port: $said"; fi
    win=$(window)
    # Positions inside the window: the Read and Exit buttons.
    xdotool mousemove --window "$win" 93 309 click 1
    wait_for 60 has_prompt || fail "no message after Read"
    sleep 0.3
    import -window "$(prompt)" "$tmp/message-$app.png" || true
    xdotool key Return
    wait_for 10 no_prompt || fail "the message did not close on Enter"
    xdotool mousemove --window "$win" 321 309 click 1
    wait_for 20 gone "$app" || fail "the program did not end on Exit"
}

# expect_settings FILE: the file holds what a Read of the device at 19200 8N1 shows.
expect_settings() {
    local ini=$1 port=$2
    [ -f "$ini" ] || fail "no settings file at $ini"
    # The file has CR LF line ends.
    tr -d '\r' <"$ini" >"$tmp/settings.txt"
    for line in "cbPort_Text=$port" cbBaud_Text=19200 cbData_Text=8N1 edAddr_Text=258 \
        cbFreq_Text=415; do
        grep -qxF "$line" "$tmp/settings.txt" || { cat "$tmp/settings.txt" >&2; fail "$ini lacks $line"; }
    done
}

# Everything the test starts runs under the guard against real ports, the programs started with
# a clean environment and as another user included: a copy that user can load, at a path
# without blanks.
guard=${OSTREL_REAL_PORT_GUARD:-$build/tests/libostrel_real_port_guard.so}
[ -f "$guard" ] || fail "no real-port guard at $guard"
mkdir "$tmp/guard"
cp "$guard" "$tmp/guard/"
guard=$tmp/guard/$(basename "$guard")
chmod 755 "$tmp/guard" "$guard"
export LD_PRELOAD=$guard

echo "== Packages"
cpack -G "TGZ;DEB" --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" \
    || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
archive=$(ls "$tmp"/cpack/ostrel-programmer-*.tar.gz)
deb=$(ls "$tmp"/cpack/ostrel-programmer_*_*.deb)
[ -f "$archive" ] && [ -f "$deb" ] || fail "packages not made"

env "$mark" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
wait_for 10 test -s "$tmp/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$tmp/display")
export DISPLAY

echo "== Portable folder"
# A space in the path: the program, its settings file and the menu entry must cope with one.
mkdir "$tmp/unpacked here"
tar -xzf "$archive" -C "$tmp/unpacked here"
pkg="$tmp/unpacked here/$(basename "$archive" .tar.gz)"
[ -d "$pkg" ] || fail "the archive does not hold the folder $(basename "$pkg")"
for f in bin/ostrel-programmer bin/ostrel-cli bin/ostrel-devsim install-desktop-entry.sh; do
    [ -x "$pkg/$f" ] || fail "$f is missing or not executable"
done
for f in README.md docs/window.png docs/README.md docs/command-line.md \
    share/applications/ostrel-programmer.desktop \
    lib/ostrel-programmer/demo/libostrel_parity_preload.so \
    lib/ostrel-programmer/ostrel-network-line.so lib/ostrel-programmer/ostrel-postgres-ledger.so; do
    [ -f "$pkg/$f" ] || fail "$f is missing"
done
for size in 48 128 256; do
    icon="$pkg/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon"
done
# The parity helper is demonstration equipment in its own folder; the device servers' line and
# the ledger on a server are the programs' modules; nothing else is a library.
stray=$(find "$pkg" \( -name '*.so*' -o -name '*.a' -o -name '*.ini' \) \
    ! -path "$pkg/lib/ostrel-programmer/demo/libostrel_parity_preload.so" \
    ! -path "$pkg/lib/ostrel-programmer/ostrel-network-line.so" \
    ! -path "$pkg/lib/ostrel-programmer/ostrel-postgres-ledger.so")
[ -z "$stray" ] || fail "unexpected files in the package: $stray"
for program in ostrel-programmer ostrel-cli ostrel-devsim; do
    # Qt comes from the system: nothing may point back into the build tree.
    if readelf -d "$pkg/bin/$program" | grep -E 'RPATH|RUNPATH'; then fail "$program has a library path"; fi
    if ldd "$pkg/bin/$program" | grep 'not found'; then fail "$program misses libraries"; fi
done
if ldd "$pkg/lib/ostrel-programmer/ostrel-network-line.so" | grep 'not found'; then
    fail "the device servers' line misses libraries"
fi
if ldd "$pkg/lib/ostrel-programmer/ostrel-postgres-ledger.so" | grep 'not found'; then
    fail "the ledger on a server misses libraries"
fi
# The programs find their device servers' line: a closed port on loopback is refused by the
# system (exit 3), not reported as a missing part of the installation.
set +e
refused=$("$pkg/bin/ostrel-cli" read --port rfc2217://127.0.0.1:1 2>&1)
status=$?
set -e
[ "$status" = 3 ] && grep -q "refused the connection" <<<"$refused" \
    || fail "ostrel-cli through a device server ($status): $refused"
# The command-line program runs where no display library is.
if ldd "$pkg/bin/ostrel-cli" | grep -E 'libQt6(Gui|Widgets)'; then fail "ostrel-cli needs display libraries"; fi
echo "ok: files, icons, no library paths, ostrel-cli without display libraries"

desktop-file-validate "$pkg/share/applications/ostrel-programmer.desktop"
home="$tmp/home"
mkdir -p "$home"
HOME=$home XDG_DATA_HOME='' "$pkg/install-desktop-entry.sh" >/dev/null
entry="$home/.local/share/applications/ostrel-programmer.desktop"
desktop-file-validate "$entry"
grep -qxF "Exec=\"$pkg/bin/ostrel-programmer\"" "$entry" || fail "Exec line: $(grep '^Exec=' "$entry")"
for size in 48 128 256; do
    cmp "$pkg/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png" \
        "$home/.local/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png"
done
# A folder whose name holds the characters an Exec line must escape.
# shellcheck disable=SC2016 # the $ is meant literally
odd="$tmp/"'odd $x"y\z%'
cp -r "$pkg" "$odd"
HOME=$home XDG_DATA_HOME='' "$odd/install-desktop-entry.sh" >/dev/null
desktop-file-validate "$entry"
# shellcheck disable=SC2016
grep -qxF 'Exec="'"$tmp"'/odd \\$x\\"y\\\\z%%/bin/ostrel-programmer"' "$entry" \
    || fail "escaped Exec line: $(grep '^Exec=' "$entry")"
HOME=$home XDG_DATA_HOME='' "$odd/install-desktop-entry.sh" --remove >/dev/null
[ -z "$(find "$home/.local/share" -name 'ostrel-programmer*')" ] || fail "--remove left files"
rm -rf "$odd"
echo "ok: menu entry validates, points at the unpacked folder, icons installed and removed"

# The demonstration from the folder: the simulated device starts the window with its helper,
# so the window sees 19200 8N1 as 19200 8N1. Started from another folder with a clean
# environment: the settings file lands beside the program all the same, and nowhere else.
mkdir -p "$tmp/cwd" "$tmp/run"
chmod 700 "$tmp/run"
env -i -C "$tmp/cwd" PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$tmp/run" DISPLAY="$DISPLAY" \
    LD_PRELOAD="$guard" "$mark" \
    "$pkg/bin/ostrel-devsim" --window --baud 19200 --format 8N1 --address 258 --channel 5 \
    --log "$tmp/devsim.log" >"$tmp/demo.out" 2>&1 &
demo=$!
read_through_window "$demo" "$tmp/demo.out" "$tmp/run/ostrel-devsim/ttyDEV"
wait "$demo" || fail "the demonstration ended with status $?"
grep -qE 'line 19200 8N1 +answered' "$tmp/devsim.log" || fail "the device did not answer"
expect_settings "$pkg/bin/ostrel-programmer.ini" "$tmp/run/ostrel-devsim/ttyDEV"
others=$(find "$tmp" "$home" -name '*.ini' ! -path "$pkg/bin/ostrel-programmer.ini")
[ -z "$others" ] || fail "settings written elsewhere: $others"
echo "ok: the demonstration read 19200 8N1, address 258, 415 MHz; settings kept in the folder"

echo "== Debian package"
if [ "$(id -u)" -ne 0 ]; then
    echo "Skipped: installing the Debian package needs root."
    passed=1
    exit 0
fi
lintian --fail-on error "$deb" 2>/dev/null | tee "$tmp/lintian.txt"
echo "ok: lintian finds no error"

apt-get install -y -qq "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt install"; }
installed=1
dpkg -L ostrel-programmer >"$tmp/files.txt"
for program in ostrel-programmer ostrel-cli ostrel-devsim; do
    [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is missing"
    page="/usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "no manual page $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) \
        || fail "man -l $page: $warnings"
    [ -z "$warnings" ] || fail "man -l $page: $warnings"
done
desktop-file-validate /usr/share/applications/ostrel-programmer.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.ostrel.programmer.metainfo.xml >/dev/null \
    || fail "the metainfo does not validate"
bash -c 'source /usr/share/bash-completion/completions/ostrel-cli && complete -p ostrel-cli' \
    >/dev/null || fail "the completion does not load"
set +e
refused=$(/usr/bin/ostrel-cli read --port rfc2217://127.0.0.1:1 2>&1)
status=$?
set -e
[ "$status" = 3 ] && grep -q "refused the connection" <<<"$refused" \
    || fail "the installed ostrel-cli through a device server ($status): $refused"
echo "ok: installed with apt; manual pages, menu entry, metainfo, completion, device servers' line"

# An ordinary user with a home of its own: /usr/bin cannot be written, so the settings go to
# that user's configuration folder.
user_home="$tmp/user"
mkdir -p "$user_home/run"
chmod 700 "$user_home/run"
chown -R nobody:nogroup "$user_home"
# A command prefix, not a function: a background job's $! is then the program itself.
as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env -i -C "$user_home" PATH=/usr/bin:/bin HOME="$user_home"
    XDG_RUNTIME_DIR="$user_home/run" DISPLAY="$DISPLAY" LD_PRELOAD="$guard" "$mark")
"${as_user[@]}" /usr/bin/ostrel-devsim --window --baud 19200 --format 8N1 --address 258 --channel 5 \
    --log "$user_home/devsim.log" >"$tmp/user-demo.out" 2>&1 &
demo=$!
read_through_window "$demo" "$tmp/user-demo.out" "$user_home/run/ostrel-devsim/ttyDEV"
wait "$demo" || fail "the installed demonstration ended with status $?"
expect_settings "$user_home/.config/Ostrel-4.5 Programmer/ostrel-programmer.ini" \
    "$user_home/run/ostrel-devsim/ttyDEV"
others=$(find "$user_home" /usr/bin /usr/lib/ostrel-programmer -name '*.ini' \
    ! -path "$user_home/.config/Ostrel-4.5 Programmer/ostrel-programmer.ini")
[ -z "$others" ] || fail "settings written elsewhere: $others"
echo "ok: the installed window read 19200 8N1 as that user; settings in its configuration folder"

# The command-line program against a device of that user's, at the device's known line.
"${as_user[@]}" /usr/bin/ostrel-devsim --baud 19200 --format 8N1 --address 258 --channel 5 \
    --link "$user_home/run/ttyCLI" --log "$user_home/cli-devsim.log" >/dev/null 2>&1 &
cli_device=$!
wait_for 10 test -e "$user_home/run/ttyCLI" || fail "the simulated device did not start"
output=$("${as_user[@]}" /usr/bin/ostrel-cli read --port "$user_home/run/ttyCLI" --line 19200-8N1) \
    || fail "ostrel-cli read ended with status $?"
[ "$output" = "$user_home/run/ttyCLI: 19200 8N1, address 258, channel 5 (415 MHz)" ] \
    || fail "ostrel-cli read printed: $output"
# The simulated device ends on SIGTERM, as on Ctrl+C.
kill "$cli_device"
wait "$cli_device" || fail "the simulated device ended with status $? on SIGTERM"
echo "ok: the installed ostrel-cli read the device"

apt-get remove -y -qq ostrel-programmer >"$tmp/apt-remove.log" 2>&1 \
    || { cat "$tmp/apt-remove.log" >&2; fail "apt remove"; }
installed=0
left=()
while IFS= read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$tmp/files.txt"
[ -d /usr/lib/ostrel-programmer ] && left+=(/usr/lib/ostrel-programmer)
[ -d /usr/share/doc/ostrel-programmer ] && left+=(/usr/share/doc/ostrel-programmer)
[ ${#left[@]} -eq 0 ] || fail "left after apt remove: ${left[*]}"
echo "ok: apt remove left nothing of the package"

end_started_processes || fail "processes the test started would not end: $(marked_processes | xargs)"
echo "ok: every process the test started has ended"
passed=1
