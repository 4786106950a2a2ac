#!/usr/bin/env bash
# Runs a command on a private host of its own: its own host name, "localhost", and its own
# network namespace with only loopback up. The launcher reaches its engine by the computer
# name, which Wine takes from the host name, and resolves it: /etc/hosts maps "localhost" to
# loopback, so nothing asks a name server or leaves this computer, whatever the machine is
# called. The X server and the wineserver must be started inside, since Wine's sockets live
# in the wineserver's namespace. The command finds LAUNCHER_PRIVATE_HOST=1 in its environment.
# The host's processes are a namespace of their own whose first process is the command: when
# it ends, however it ends, the kernel ends every program it left behind (the X server, the
# wineserver, a launcher or engine still running), and so does the end of this script.
# With --debian-name NAME, the host is called NAME instead and sees a host file of its own,
# as Debian's installer writes it: "127.0.0.1 localhost" and "127.0.1.1 NAME", so that its
# name resolves to 127.0.1.1; with --stale ADDRESS as well, the file also maps NAME to that
# address, which no interface of the host has (a line left from an earlier network); the
# namespace has no route to it either, so nothing sent there leaves this computer.
# Needs root; exits 77 when the private host cannot be made.
# Usage: on-private-host.sh [--debian-name NAME [--stale ADDRESS]] <command> [argument ...]
set -euo pipefail
name=localhost hosts='' stale=''
if [[ ${1:-} == --debian-name ]]; then
    name=$2
    shift 2
    if [[ ${1:-} == --stale ]]; then
        stale=$2
        shift 2
    fi
    hosts=$(mktemp)
    trap 'rm -f "$hosts"' EXIT
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$name" >"$hosts"
    [[ -z $stale ]] || printf '%s\t%s\n' "$stale" "$name" >>"$hosts"
fi
private=(unshare -u -n -m -p -f --mount-proc --kill-child)
if ! "${private[@]}" true 2>/dev/null || ! command -v ip >/dev/null; then
    echo "cannot make a private host name and network here (needs root and iproute2)"
    exit 77
fi
status=0
"${private[@]}" bash -c '
    name=$1 hosts=$2 stale=$3
    shift 3
    hostname "$name" && ip link set lo up || exit 77
    if [[ -n $hosts ]]; then mount --bind "$hosts" /etc/hosts || exit 77; fi
    # Every IPv4 address of the name on loopback but the stale one, as the launcher and
    # FreeTDS resolve it.
    python3 -c "
import socket, sys
found = {entry[4][0] for entry in socket.getaddrinfo(sys.argv[1], None, socket.AF_INET)}
found.discard(sys.argv[2])
sys.exit(not found or any(not address.startswith(\"127.\") for address in found))
" "$name" "$stale" || { echo "$name does not resolve to loopback alone here"; exit 77; }
    LAUNCHER_PRIVATE_HOST=1 exec "$@"' bash "$name" "$hosts" "$stale" "$@" || status=$?
exit "$status"
