#!/usr/bin/env bash
# The Windows launcher's demo under Wine, on a fresh Debian 12 machine (as root): installs
# what it needs, builds the Windows distribution, and walks the whole setup with the real
# waits, clicking the real window on an X server and in a Wine prefix of its own, on a
# private host named "localhost" whose network is loopback alone. Saves a screenshot after
# each step and box, prints hjpz.ini, the engine's databases and the client's copy, and
# stops the engine it installed. It walks the 32-bit distribution that is handed out, or the
# 64-bit one on a machine that runs no 32-bit programs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scratch=${LAUNCHER_WINDOWS_DEMO_DIR:-/tmp/launcher-windows-demo}
# shellcheck source=../tools/wine-machine.sh
source tools/wine-machine.sh

if [[ ${LAUNCHER_PRIVATE_HOST:-} != 1 ]]; then
    if wine_machine_runs_32bit; then
        preset=windows build=build-windows
        echo "Walking the 32-bit distribution, as handed out."
    else
        preset=windows-x64 build=build-windows-x64
        echo "Walking the 64-bit distribution: this machine runs no 32-bit programs."
    fi
    bash tools/install-dependencies.sh
    bash tools/install-windows-dependencies.sh
    # The distribution's backup is written by an engine built for this host.
    engine=${LAUNCHER_HOST_ENGINE:-}
    if [[ -z $engine ]]; then
        cmake --preset default
        cmake --build --preset default -j2 --target tdsengine
        engine=$root/build/engine/tdsengine
    fi
    cmake --preset "$preset" -DLAUNCHER_HOST_ENGINE="$engine"
    cmake --build --preset "$preset" -j2 --target dist-windows windows-walk
    status=0
    LAUNCHER_WINDOWS_BUILD=$build bash tests/support/on-private-host.sh bash "$0" || status=$?
    ((status != 77)) || echo "The Windows demo runs as root, on a private host of its own."
    exit "$status"
fi

# shellcheck source=../tools/wine-environment.sh
source tools/wine-environment.sh
rm -rf "$scratch"
mkdir -p "$scratch/screenshots"
dist=
finish() {
    if [[ -n $dist ]]; then
        (cd "$dist" && "$wine" cmd /c stop-engine.bat) </dev/null >/dev/null 2>&1 || true
    fi
    wine_environment_stop
}
trap finish EXIT
build=$LAUNCHER_WINDOWS_BUILD
wine_environment_start "$scratch/wine" 800x640
# Wine's odbc32 hands the launcher's calls to the host's unixODBC of the launcher's width, and
# so to FreeTDS's driver of that width, which the build registers as "SQL Server".
export ODBCSYSINI="$root/$build/tests/wine-odbc"
driver=$(sed -n 's/^Driver=//p' "$ODBCSYSINI/odbcinst.ini")
[[ -f $driver ]] || { echo "FreeTDS's ODBC driver $driver is not installed"; exit 1; }
dist="$WINEPREFIX/drive_c/演示 安装目录"
client="$WINEPREFIX/drive_c/Program Files/蔚檀"
cp -r "$build/dist-windows" "$dist"
echo "Distribution: $dist"
echo "The computer: $(hostname), on loopback alone"
# The walk, by a second Windows program beside the launcher; a step that fails ends it, and
# what there is gets printed either way.
shots=$("$wine" winepath -w "$scratch/screenshots")
set +e
"$wine" "$build/tests/windows-walk.exe" 'C:\演示 安装目录' "$shots" | tee "$scratch/walk.txt"
status=${PIPESTATUS[0]}
set -e
# The walker saves the screen as Windows draws it, in BMP.
for shot in "$scratch"/screenshots/*.bmp; do
    if [[ -e $shot ]] && convert "$shot" "${shot%.bmp}.png"; then rm "$shot"; fi
done

echo
echo "== hjpz.ini beside the launcher (code page 936, shown as UTF-8) =="
iconv -f CP936 -t UTF-8 "$dist/hjpz.ini" | tr -d '\r'
echo
echo "== Databases of the instance LOCALHOST\\home, as the host's tsql sees them =="
printf 'SELECT name FROM sys.databases\ngo\nexit\n' |
    timeout 60 tsql -S 'localhost\home' -U sa -P tulip 2>/dev/null |
    grep -vE '^(locale|using|Setting|[0-9]+>|\([0-9]+ rows? affected\))' || true
echo
echo "== The client's folder: $client =="
ls -l "$client" 2>/dev/null || echo "(not there)"
if [[ -f $client/hjpz.ini ]]; then iconv -f CP936 -t UTF-8 "$client/hjpz.ini" | tr -d '\r'; fi
echo
# The launcher's log, in the temporary folder of the prefix's user (GetTempPathW).
log=$(find "$WINEPREFIX/drive_c/users" -name '筠栎软件安装程序 *.log' -printf '%T@ %p\n' 2>/dev/null |
    sort -n | tail -n 1 | cut -d' ' -f2-)
if [[ -n $log ]]; then
    echo "== The setup log: $log (UTF-8 with a byte-order mark, CRLF) =="
    sed '1s/^\xEF\xBB\xBF//' "$log" | tr -d '\r'
else
    echo "== The setup log: none was written =="
fi
echo
echo "Screenshots: $scratch/screenshots"
if ((status != 0)); then
    grep '^The walk failed' "$scratch/walk.txt" || echo "The walk failed"
    exit "$status"
fi
