#!/usr/bin/env bash
# The launcher's window as a screen reader reads it over AT-SPI: a private X server, session
# bus and accessibility bus, the window on Qt's xcb platform with its accessibility on.
#   atspi-test.sh ACCESSIBLE-LAUNCHER
# Exits 77 when a piece of it is not installed (tools/install-dependencies.sh installs them);
# atspi_test.py itself says so for pyatspi.
set -eu
program=${1:?usage: atspi-test.sh ACCESSIBLE-LAUNCHER}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "not installed: $tool"; exit 77; }
done

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap cleanup EXIT
# -noreset: pyatspi and the bus launcher each connect for a moment to read or set the bus
# address; the server's reset when such a client leaves refuses a window connecting then.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
xvfb=$!
tries=0
until [ -s "$scratch/display" ]; do
    tries=$((tries + 1))
    [ $tries -le 200 ] || { echo "Xvfb did not start"; exit 1; }
    sleep 0.05
done
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_RUNTIME_DIR="$scratch" LAUNCHER_DRIVE_C="$scratch"
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
# The bus launcher ends with the session bus that dbus-run-session ends.
# shellcheck disable=SC2016 # the inner shell expands its arguments
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    exec /usr/bin/python3 "$1/atspi_test.py" "$2"' bash "$here" "$program"
