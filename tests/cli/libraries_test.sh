#!/usr/bin/env bash
# ostrel-cli runs on a machine without a display: it links Qt Core and Qt Serial Port and no
# graphics library, and starts with no display set. Qt Network comes with the device servers'
# line module, loaded only when such a port is used.
# Usage: libraries_test.sh path/to/ostrel-cli
set -euo pipefail
program=$1

libraries=$(ldd "$program")
for wanted in libQt6Core libQt6SerialPort; do
    grep -q "$wanted" <<<"$libraries" || { echo "FAIL: $wanted is not linked" >&2; exit 1; }
done
if grep -E 'libQt6(Gui|Widgets|OpenGL|DBus|Network)|libX11|libxcb|libGL|libEGL|libwayland|libfontconfig|libfreetype' <<<"$libraries"; then
    echo "FAIL: display or network libraries linked" >&2
    exit 1
fi
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none "$program" --version >/dev/null
echo "ok: Qt Core and Serial Port only; runs without a display"
