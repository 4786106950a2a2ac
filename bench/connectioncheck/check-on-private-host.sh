#!/bin/sh
# On the private host of run.sh: the engine on the second computer when it is switched on,
# then the check timed against it.
#   check-on-private-host.sh BUILD-DIR [hyperfine options...]
set -eu
build=$1
shift
work=$(mktemp -d)
trap 'kill "$engine" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
engine=
server="switched off"
if nsenter --net="$LAUNCHER_PEER_NETWORK" ip link show up | grep -q peer-link0; then
    nsenter --net="$LAUNCHER_PEER_NETWORK" "$build/engine/tdsengine" --instance home \
        --login sa --password tulip --data "$work/data" --listen 10.77.0.9 --port 0 \
        --port-file "$work/port" 2>"$work/engine.log" &
    engine=$!
    while [ ! -s "$work/port" ]; do
        kill -0 "$engine" 2>/dev/null || { cat "$work/engine.log"; exit 1; }
        sleep 0.05
    done
    server="running the engine"
fi
"$build/bench/connectioncheck/connection_check_once" "$work/drive_c"
hyperfine "$@" -n "connection check, server $server" \
    "'$build/bench/connectioncheck/connection_check_once' '$work/drive_c'"
