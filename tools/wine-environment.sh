# shellcheck shell=bash
# The Wine environment in which the tests, the demo and the benchmarks run the Windows
# programs: a Wine prefix of its own with its wineserver kept running, and an X display of its
# own when windows are shown. Source this file:
#   wine_environment_start <folder> [<width>x<height>]
#       with a size, starts an X server of that size and exports DISPLAY; exports WINEPREFIX
#       (<folder>/prefix) and Wine's settings, makes the prefix and leaves its wineserver
#       running, so that each program starts in a fraction of a second instead of waiting for
#       Wine's background processes, which would also hold the caller's output pipe
#   wine_environment_stop
#       ends the wineserver, every program of the prefix and the X server; the folder is
#       the caller's to remove. Safe to call at any point, however the start went.
# Sourcing it also sets wine, the path of tools/wine, through which the sourcing script runs
# every Windows program ("$wine" program.exe): with the loader that wine-machine.sh decides on.
# Or run it, for a program that cannot source it (the start-up benchmark): it starts the
# environment in a new temporary folder, runs the command in it with LAUNCHER_WINE_ENVIRONMENT=1,
# then stops it and removes the folder, ending with the command's status.
#   wine-environment.sh <width>x<height> <command> [argument ...]
# The Chinese faces and the dialog font are drawn with the CJK font Debian ships; with no
# window manager on Xvfb, Wine draws the window frames itself.

wine=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine
# shellcheck source=wine-machine.sh
source "$(dirname "$wine")/wine-machine.sh"
wine_environment_xvfb_pid=

wine_environment_start() {
    local folder=$1 size=${2:-}
    if [[ -n $size ]]; then
        _wine_environment_display "$folder" "$size" || return 1
    fi
    wine_machine_decide
    export WINEPREFIX="$folder/prefix" WINEARCH=win64
    # Wine's registry tools mangle Chinese names under the C locale.
    export LANG=C.UTF-8
    unset LC_ALL
    # "-all" alone hides a missing DLL behind exit code 53.
    export WINEDEBUG=-all,err+module WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p
    if ! "$wine" wineboot >"$folder/wineboot.log" 2>&1; then
        echo "Wine could not make its prefix $WINEPREFIX with $WINELOADER:"
        tail -n 5 "$folder/wineboot.log"
        return 1
    fi
    _wine_environment_settings
}

wine_environment_stop() {
    if [[ -n ${WINEPREFIX:-} ]]; then
        wineserver -k 2>/dev/null
        wineserver -w 2>/dev/null
    fi
    if [[ -n $wine_environment_xvfb_pid ]]; then
        kill "$wine_environment_xvfb_pid" 2>/dev/null
        wait "$wine_environment_xvfb_pid" 2>/dev/null
        wine_environment_xvfb_pid=
    fi
    return 0
}

# Wine attaches its windows to the display it starts with. On the private host of
# tests/support/on-private-host.sh the display's only socket is in the abstract namespace of
# its network, so it can be :0 and touches neither the sockets nor the lock files in /tmp of
# other X servers; elsewhere Xvfb takes a free display and says which.
# -noreset: the probes below and the tests' xdotool calls connect for a moment, and the
# server's reset when the last client leaves would refuse Wine connecting just then.
_wine_environment_display() {
    local folder=$1 size=$2
    mkdir -p "$folder"
    if [[ ${LAUNCHER_PRIVATE_HOST:-} == 1 ]]; then
        Xvfb :0 -nolisten tcp -nolisten unix -nolock -noreset -screen 0 "${size}x24" \
            >"$folder/xvfb.log" 2>&1 &
        wine_environment_xvfb_pid=$!
        export DISPLAY=:0
    else
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$folder/display" \
            >"$folder/xvfb.log" 2>&1 &
        wine_environment_xvfb_pid=$!
        for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.1; done
        DISPLAY=":$(cat "$folder/display" 2>/dev/null)"
        export DISPLAY
    fi
    for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    # Alive, so that the display answering is this one.
    if ! xdotool getmouselocation >/dev/null 2>&1 ||
        ! kill -0 "$wine_environment_xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start on display $DISPLAY:"
        tail -n 5 "$folder/xvfb.log"
        return 1
    fi
}

_wine_environment_settings() {
    local settings face
    settings=$(mktemp --suffix=.reg)
    {
        echo 'REGEDIT4'
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
        for face in 宋体 新宋体 SimSun NSimSun Tahoma; do
            echo "\"$face\"=\"WenQuanYi Micro Hei\""
        done
        echo
        echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]'
        echo '"MS Sans Serif,134"="WenQuanYi Micro Hei,134"'
        echo
        echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
        echo '"Decorated"="N"'
    } | iconv -f UTF-8 -t UTF-16 >"$settings"
    "$wine" regedit /S "$("$wine" winepath -w "$settings")" >/dev/null 2>&1
    rm -f "$settings"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    size=${1:?usage: wine-environment.sh <width>x<height> <command> [argument ...]}
    shift
    work=$(mktemp -d /tmp/launcher-wine-XXXXXX)
    trap 'wine_environment_stop; rm -rf "$work"' EXIT
    wine_environment_start "$work" "$size"
    status=0
    LAUNCHER_WINE_ENVIRONMENT=1 "$@" || status=$?
    exit "$status"
fi
