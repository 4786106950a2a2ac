#!/usr/bin/env bash
# The launcher in a Wine prefix of its own that tells it it runs on Windows XP, then Vista:
# the launcher's walk sees the window appear and end by its exit button, both as built (Wine
# has the LOAD_LIBRARY_SEARCH flags) and as it runs where those flags are missing (every
# system DLL by its full path). Wine keeps every function whatever version it tells; what the
# loader of an old Windows refuses, the static check of the imports shows. Run it in a Wine
# environment of its own: tools/wine-environment.sh 1024x768 bash old-windows-window-test.sh ...
# Usage: old-windows-window-test.sh <launcher.exe> <launcher_full_path.exe> <xp>
#            <walk program> [argument ...]
#   xp: Wine's name of XP for the programs' width: winxp (32-bit), winxp64
set -euo pipefail
launcher=$1 full_path=$2 xp=$3
shift 3
wine=$(cd "$(dirname "$0")/../../../tools" && pwd)/wine
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# The version for launcher.exe alone (the walk runs each program by that name): a 64-bit
# prefix takes no 32-bit XP for all its programs.
for version in "$xp" vista; do
    "$wine" reg add 'HKCU\Software\Wine\AppDefaults\launcher.exe' /v Version /d "$version" /f \
        >/dev/null 2>&1
    for program in "$launcher" "$full_path"; do
        echo "== $version, $(basename "$program")"
        LAUNCHER_PROGRAM=$program SCREENSHOT=$work/$version.bmp "$wine" "$@" </dev/null ||
            status=1
    done
done
exit $status
