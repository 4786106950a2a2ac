#!/usr/bin/env bash
# Runs a command on a private host: a host name of its own, a network namespace with only
# loopback up, and a host file holding just the lines given, so that what the command
# resolves and binds stays on this computer and meets no other test's engine. The command
# finds LAUNCHER_PRIVATE_HOST=1 in its environment. Needs root; exits 77 when the private
# host cannot be made.
# Usage: private-host.sh NAME 'ADDRESS NAME' ... -- <command> [argument ...]
set -euo pipefail
name=$1
shift
hosts=$(mktemp)
trap 'rm -f "$hosts"' EXIT
while [[ $# -gt 0 && $1 != -- ]]; do
    printf '%s\n' "$1" >>"$hosts"
    shift
done
shift
if ! unshare -u -n -m true 2>/dev/null || ! command -v ip >/dev/null; then
    echo "cannot make a private host name and network here (needs root and iproute2)"
    exit 77
fi
status=0
unshare -u -n -m bash -c '
    name=$1 hosts=$2
    shift 2
    hostname "$name" && ip link set lo up && mount --bind "$hosts" /etc/hosts || exit 77
    LAUNCHER_PRIVATE_HOST=1 exec "$@"' bash "$name" "$hosts" "$@" || status=$?
exit "$status"
