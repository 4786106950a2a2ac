#!/usr/bin/env bash
# Runs launcher.exe under Wine on the X display the test run provides: the window must
# appear under its title at its size for the prefix's density (96 dpi unless told), its
# screenshot is saved, and a click on the exit button must end the program with 0.
# Usage: launcher-window-test.sh <launcher.exe> <screenshot.png> [dpi]
set -euo pipefail
launcher=$1 screenshot=$2 dpi=${3:-96}
# shellcheck source=launcher-window.sh
source "$(dirname "$0")/launcher-window.sh"
# A 96-dpi length at the density, rounded as the launcher rounds.
scaled() { echo $((($1 * dpi + 48) / 96)); }
[[ -n ${DISPLAY:-} ]] || { echo "no X display"; exit 77; }

work=$(mktemp -d)
launcher_pid=
# A launcher left behind by a failed check would hold the test run's output open.
trap '[[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$launcher" "$work/launcher.exe"
show_launcher "$work" "$(scaled 513)" "$(scaled 600)"

sleep 1 # the first paint
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"

# The exit button's middle, in the window's own coordinates.
xdotool mousemove --window "$window" $((border + $(scaled $((388 + 58))))) \
    $((border + caption + $(scaled $((493 + 50))))) click 1
status=0
timeout 20 tail --pid="$launcher_pid" -f /dev/null || { echo "the launcher did not end"; exit 1; }
wait "$launcher_pid" || status=$?
launcher_pid=
[[ $status == 0 ]] || { echo "the launcher ended with $status"; exit 1; }
echo "ended with 0"
