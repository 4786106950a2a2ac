#!/usr/bin/env bash
# A command on the private host leaves programs running in the background (as a failed walk
# leaves its X server and wineserver) and ends, well or not: its status comes back, and none
# of its programs outlives it. 77 when the private host cannot be made.
# Usage: private-host-test.sh <on-private-host.sh>
set -euo pipefail
private_host=$1
marker=left-behind-$$-$RANDOM

failures=0
for status in 0 3; do
    got=0
    bash "$private_host" bash -c "(exec -a $marker sleep 300) & (exec -a $marker sleep 300) &
        sleep 0.5; exit $status" || got=$?
    ((got != 77)) || exit 77
    ((got == status)) || { echo "FAILED: a command that ended with $status came back as $got"; failures=$((failures + 1)); }
    sleep 0.5
    if pgrep -f "^$marker" >/dev/null; then
        echo "FAILED: after an end with $status, still running: $(pgrep -af "^$marker")"
        pkill -f "^$marker"
        failures=$((failures + 1))
    fi
done
((failures == 0)) && echo "every program of the private host ended with its command"
