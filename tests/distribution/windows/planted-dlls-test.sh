#!/usr/bin/env bash
# A DLL planted beside every program of the Windows distribution, under the name of each
# DLL that the program or the system DLLs it calls load and that is not a known DLL: Wine is
# told to prefer a DLL beside the program for those names, as Windows does. The walk runs
# the whole setup (the launcher, MSSQL.exe, the engine and its control program, start.bat,
# zabo.exe, step three over ODBC), then opens the help document; no planted DLL may load.
# The engine's programs are planted where MSSQL.exe installs them. Run it on the private
# host of tests/support/on-private-host.sh, as the whole-setup walk.
# Usage: planted-dlls-test.sh <dist-windows folder> <window-reader.exe> <ODBC driver>
#                             <planted.dll> <names> (names separated by ";")
set -euo pipefail
dist_source=$1 reader=$2 driver=$3 planted=$4 names=$5
# shellcheck source=../../support/windows/walk.sh
source "$(dirname "$0")/../../support/windows/walk.sh"

work=$(mktemp -d /tmp/launcher-planted-XXXXXX)
dist="$work/dist"
# What the walk left running, the engine included, ends with the private host.
trap 'walk_session_stop; rm -rf "$work"' EXIT

walk_session_start "$work" "$reader" "$driver"
cp -r "$dist_source" "$dist"
folders=("$dist" "$dist/engine" "$WINEPREFIX/drive_c/Program Files/Database Engine/home/bin")
IFS=';' read -r -a dlls <<<"$names"
for folder in "${folders[@]}"; do
    mkdir -p "$folder"
    for dll in "${dlls[@]}"; do cp "$planted" "$folder/$dll.dll"; done
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;${names//;/,}=n,b"

# The planted DLLs that a program loaded; the walk's failure is reported after them, since
# a planted DLL, which exports nothing, may be what made a program fail.
planted_loaded() {
    local loaded
    loaded=$(find "${folders[@]}" -name '*.loaded' | sort)
    [[ -z $loaded ]] || { echo "planted DLLs loaded:"; printf '%s\n' "$loaded"; }
    [[ -z $loaded ]]
}

walked=0
transcript=$(walk_whole_setup "$dist") || walked=$?
printf '%s\n' "$transcript"
planted_loaded || exit 1
((walked == 0)) && [[ $(tail -n1 <<<"$transcript") == "   the launcher ended with 0" ]] || exit 1
if grep -q "error box" <<<"$transcript"; then
    echo "a step of the setup failed"
    exit 1
fi

# The help link: the shell opens the document, and the launcher still answers.
walk_start "$dist" >/dev/null || { planted_loaded; exit 1; }
walk_open_help "$dist" || { planted_loaded; exit 1; }
walk_inspect settle 10 || { echo "the launcher does not answer after the help link"; exit 1; }
walk_exit
planted_loaded || exit 1
echo "none of ${dlls[*]} loaded from beside a program"
