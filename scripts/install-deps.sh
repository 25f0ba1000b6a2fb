#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; does nothing when all are present.
set -euo pipefail

usage() {
    cat <<'TEXT'
Usage: install-deps.sh

Installs the Debian packages that building, running and testing need (as root); does nothing
when all are present.

  -h, --help  show this help and end
TEXT
}
if [ $# -gt 0 ]; then
    case $1 in
    -h | --help)
        usage
        exit 0
        ;;
    esac
    echo "install-deps.sh: takes no arguments, not '$1'; see 'install-deps.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    echo "install-deps.sh: would install the Debian packages that are missing"
    exit 0
fi

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    libgtest-dev libgmock-dev
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    xvfb xauth xdotool imagemagick fonts-liberation fonts-wqy-microhei fonts-noto-cjk desktop-file-utils
    at-spi2-core dbus python3-gi gir1.2-atspi-2.0
    clang-14 libclang-rt-14-dev
    dpkg-dev lintian appstream man-db
    ser2net iproute2
    postgresql libqt6sql6-psql libpq-dev openssl
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools nsis wine wine64
    xz-utils
    libqrencode-dev chromium poppler-utils tmux
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root (or install the packages above yourself)." >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# ser2net's package would start its service with its default configuration, which serves the
# machine's real serial ports on every address: the tests start their own on loopback only, so
# the service is kept from starting now and at boot.
policy=/usr/sbin/policy-rc.d
own_policy=
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy"
    chmod 755 "$policy"
    own_policy=1
    # Removed however the install ends, so the machine's services start again afterwards.
    trap 'rm -f "$policy"' EXIT
fi
status=0
apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
[ -z "$own_policy" ] || { rm -f "$policy"; trap - EXIT; }
if [ -e /lib/systemd/system/ser2net.service ] && command -v systemctl >/dev/null; then
    systemctl stop ser2net.service >/dev/null 2>&1 || true
    systemctl disable ser2net.service >/dev/null 2>&1 || true
fi
exit $status
