#!/usr/bin/env bash
# The window at each screen density an operator meets: a Wine prefix of its own whose
# LogPixels is set to 96, 120, 144 and 192 in turn (the wineserver restarted each time, as
# Windows wants a new sign-in), on an X display of its own large enough for the largest
# window. At each, the test program checks the window in-process; at 144 dpi the launcher
# itself shows its window, which is saved as a screenshot, and ends by its exit button.
# Usage: dpi-window-test.sh <win32_dpi_test.exe> <launcher.exe> <screenshot.png>
set -euo pipefail
test_program=$1 launcher=$2 screenshot=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1400x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" WINEPREFIX="$work/prefix"
bash "$root/tools/make-wine-prefix.sh"

status=0
for dpi in 96 120 144 192; do
    echo "== $dpi dpi"
    bash "$root/tools/set-wine-dpi.sh" "$dpi"
    EXPECTED_DPI=$dpi wine "$test_program" </dev/null 2>&1 | grep -v '^Running main' || status=1
    if ((dpi == 144)); then
        bash "$here/launcher-window-test.sh" "$launcher" "$screenshot" "$dpi" || status=1
    fi
done
exit $status
