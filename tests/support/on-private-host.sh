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
# With --name NAME, the host is called NAME (any bytes the kernel takes: a full name, one
# with a trailing dot, digits alone) and its host file holds "127.0.0.1 localhost" and each
# --line given ("ADDRESS NAME ..."), whatever they map the name to.
# A host with a host file of its own looks names up in that file alone, so that a name the
# file lacks asks no name server; nothing could leave its network anyway.
# With --link ADDRESS/PREFIX, the host also has a network adapter of its own, link0, with that
# address: fixed, or with --leased a lifetime of an hour, as a DHCP client sets it. Its cable
# (a veth pair) leads to a second computer, a network of its own whose address --peer gives;
# --peer-off leaves that computer switched off (its end of the cable down). The command finds
# the second computer's network as LAUNCHER_PEER_NETWORK (/proc/PID/ns/net), to run a program
# there. --second-link ADDRESS/PREFIX adds a second adapter, link1, with nothing at its end.
# Needs root; exits 77 when the private host cannot be made.
# Usage: on-private-host.sh [--debian-name NAME [--stale ADDRESS] | --name NAME [--line LINE]...]
#                           [--link ADDRESS/PREFIX [--leased] [--peer|--peer-off ADDRESS]]
#                           [--second-link ADDRESS/PREFIX] <command> [argument ...]
set -euo pipefail
name=localhost lines=() link='' leased='' peer='' peer_state=up second_link=''
while [[ ${1:-} == --* ]]; do
    case $1 in
    --debian-name)
        name=$2
        lines+=("127.0.1.1 $name")
        ;;
    --stale) lines+=("$2 $name") ;;
    --name) name=$2 ;;
    --line) lines+=("$2") ;;
    --link) link=$2 ;;
    --leased)
        leased=1
        shift
        continue
        ;;
    --peer) peer=$2 ;;
    --peer-off) peer=$2 peer_state=down ;;
    --second-link) second_link=$2 ;;
    *)
        echo "on-private-host.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
files=''
if [[ $name != localhost ]]; then
    files=$(mktemp -d)
    trap 'rm -rf "$files"' EXIT
    printf '127.0.0.1\tlocalhost\n' >"$files/hosts"
    for line in "${lines[@]}"; do printf '%s\n' "$line" >>"$files/hosts"; done
    printf 'hosts: files\n' >"$files/nsswitch.conf"
fi
private=(unshare -u -n -m -p -f --mount-proc --kill-child)
if ! "${private[@]}" true 2>/dev/null || ! command -v ip >/dev/null; then
    echo "cannot make a private host name and network here (needs root and iproute2)"
    exit 77
fi
status=0
"${private[@]}" bash -c '
    name=$1 files=$2 link=$3 leased=$4 peer=$5 peer_state=$6 second_link=$7
    shift 7
    printf "%s" "$name" >/proc/sys/kernel/hostname && ip link set lo up || exit 77
    if [[ -n $files ]]; then
        mount --bind "$files/hosts" /etc/hosts || exit 77
        if [[ -e /etc/nsswitch.conf ]]; then mount --bind "$files/nsswitch.conf" /etc/nsswitch.conf || exit 77; fi
    fi
    adapter() { # name, address, leased
        ip link add "$1" type veth peer name "peer-$1" || exit 77
        ip link set "$1" up
        ip addr add "$2" dev "$1" ${3:+valid_lft 3600 preferred_lft 3600}
    }
    [[ -z $link ]] || adapter link0 "$link" "$leased"
    [[ -z $second_link ]] || adapter link1 "$second_link" ""
    if [[ -n $peer ]]; then
        unshare -n sleep infinity &
        computer=$!
        while [[ $(readlink /proc/$computer/ns/net) == $(readlink /proc/self/ns/net) ]]; do sleep 0.01; done
        ip link set peer-link0 netns "$computer"
        nsenter -t "$computer" -n sh -c "ip link set lo up && ip addr add $peer/${link#*/} dev peer-link0 &&
            ip link set peer-link0 $peer_state" || exit 77
        export LAUNCHER_PEER_NETWORK=/proc/$computer/ns/net
    fi
    LAUNCHER_PRIVATE_HOST=1 exec "$@"' bash "$name" "$files" "$link" "$leased" "$peer" "$peer_state" "$second_link" "$@" || status=$?
exit "$status"
