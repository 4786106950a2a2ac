#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine (as root), assembles the demo
# distribution in a scratch directory with its own drive C, and runs the whole setup:
# with a display the operator clicks through the launcher; without one the demo's
# driver clicks through the real window on Qt's offscreen platform, with the real waits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-dependencies.sh
cmake --preset default
cmake --build --preset default -j2 --target distribution launcher-demo

scratch=${LAUNCHER_DEMO_DIR:-/tmp/launcher-demo}
dist="$scratch/演示 安装目录"
export LAUNCHER_DRIVE_C="$scratch/drive_c"
engine="$LAUNCHER_DRIVE_C/Program Files/Database Engine/home"

# An engine left running by an earlier demo goes first, with its drive C.
if [ -x "$dist/stop-engine.sh" ]; then (cd "$dist" && ./stop-engine.sh) || true; fi
rm -rf "$scratch"
mkdir -p "$LAUNCHER_DRIVE_C" "$scratch/screenshots"
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
cp -a build/dist "$dist"
trap '(cd "$dist" && ./stop-engine.sh) || true' EXIT

# The launcher reaches the engine by this computer's name, and resolving it must ask no
# server off this computer: keep the name when /etc/hosts maps it to an address of this
# computer (loopback, or one of its adapters'), otherwise name the computer by its loopback
# address.
maps_to_this_computer() {
    awk -v name="$1" -v own=" $(hostname -I 2>/dev/null) " 'BEGIN { name = tolower(name) }
        $1 ~ /^(127\.|::1$)/ || index(own, " " $1 " ") {
            for (i = 2; i <= NF && $i !~ /^#/; i++) if (tolower($i) == name) found = 1 }
        END { exit !found }' /etc/hosts 2>/dev/null
}
if [ -z "${COMPUTERNAME:-}" ]; then
    # The launcher's computer name is the host name's first label, at most 15 characters,
    # and resolves as the host name does.
    maps_to_this_computer "$(hostname)" || export COMPUTERNAME=127.0.0.1
elif ! maps_to_this_computer "$COMPUTERNAME"; then
    export COMPUTERNAME=127.0.0.1
fi

echo "Distribution: $dist"
echo "Drive C:      $LAUNCHER_DRIVE_C"
cd "$dist"
status=0
if [ -n "${DISPLAY:-}" ]; then
    echo "Click through the launcher's window; close it with 退出 when done."
    ./launcher
else
    # The driver stops at a step that fails, and gives up on one that outlasts its deadline;
    # what there is gets printed either way.
    cp "$root/build/demo/launcher-demo" .
    QT_QPA_PLATFORM=offscreen ./launcher-demo "$scratch/screenshots" 2>&1 |
        tee "$scratch/driver.log" || status=$?
    rm -f launcher-demo
fi

echo
echo "== hjpz.ini beside the launcher (code page 936, shown as UTF-8) =="
iconv -f CP936 -t UTF-8 hjpz.ini
echo
echo "== Databases of the instance home =="
if [ -s "$engine/engine.port" ]; then
    printf 'SELECT name FROM sys.databases\ngo\nexit\n' |
        timeout 60 tsql -H 127.0.0.1 -p "$(cat "$engine/engine.port")" -U sa -P tulip 2>/dev/null |
        grep -vE '^(locale|using|Setting|[0-9]+>|\([0-9]+ rows? affected\))' || true
else
    echo "(the engine is not running)"
fi
echo
echo "== The client's folder: $LAUNCHER_DRIVE_C/Program Files/蔚檀 =="
ls -l "$LAUNCHER_DRIVE_C/Program Files/蔚檀" 2>/dev/null || echo "(not there)"
if [ -f "$LAUNCHER_DRIVE_C/Program Files/蔚檀/hjpz.ini" ]; then
    iconv -f CP936 -t UTF-8 "$LAUNCHER_DRIVE_C/Program Files/蔚檀/hjpz.ini"
fi
echo
# The launcher's log of this run: the newest in the temporary folder since the demo began.
log=$(find "${TMPDIR:-/tmp}" -maxdepth 1 -name '筠栎软件安装程序 *.log' -newer "$scratch/runtime" \
    -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -n 1 | cut -d' ' -f2-)
if [ -n "$log" ]; then
    echo "== The setup log: $log =="
    cat "$log"
else
    echo "== The setup log: none was written in ${TMPDIR:-/tmp} =="
fi
echo
echo "Screenshots: $scratch/screenshots"
if [ "$status" -ne 0 ]; then
    (cd "$dist" && ./stop-engine.sh) || true
    grep '^The demo failed' "$scratch/driver.log" || echo "The demo failed: its driver ended with $status"
    exit "$status"
fi
