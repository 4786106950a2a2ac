#!/usr/bin/env bash
# The window at each screen density an operator meets: a Wine prefix of its own whose
# LogPixels is set to 96, 120, 144 and 192 in turn (the wineserver restarted each time, as
# Windows wants a new sign-in), on an X display of its own large enough for the largest
# window. At each, the test program checks the window in-process; at 144 dpi the launcher's
# walk shows the launcher itself, saves its window and ends it by its exit button. Run it in
# a Wine environment of its own: tools/wine-environment.sh 1600x1400 bash dpi-window-test.sh
# Usage: dpi-window-test.sh <win32_dpi_test.exe> <screenshot.bmp> <walk program> [argument ...]
set -euo pipefail
test_program=$1 screenshot=$2
shift 2
tools=$(cd "$(dirname "$0")/../../../tools" && pwd)
wine=$tools/wine

status=0
for dpi in 96 120 144 192; do
    echo "== $dpi dpi"
    bash "$tools/set-wine-dpi.sh" "$dpi"
    EXPECTED_DPI=$dpi "$wine" "$test_program" </dev/null 2>&1 | grep -v '^Running main' || status=1
    if ((dpi == 144)); then
        EXPECTED_DPI=$dpi SCREENSHOT=$screenshot "$wine" "$@" </dev/null || status=1
    fi
done
exit $status
