#!/bin/sh
# Times the client's connection check as a whole process, from a client on a private host to
# a second computer on a cable of their own (tests/support/on-private-host.sh; needs root):
# one that runs the engine, which the check must pass within 1 s, and one that is switched
# off, which it must give up on within 10 s.
#   bench/connectioncheck/run.sh BUILD-DIR [hyperfine options...]   (default: --runs 10)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD-DIR [hyperfine options]}" && pwd)
shift
cmake --build "$build" --target connection_check_once tdsengine >/dev/null
[ $# -gt 0 ] || set -- --runs 10
for server in --peer --peer-off; do
    bash "$here/../../tests/support/on-private-host.sh" --name client --line "10.77.0.9 serverbox" \
        --link 10.77.0.5/24 "$server" 10.77.0.9 sh "$here/check-on-private-host.sh" "$build" "$@"
done
