#!/usr/bin/env bash
# Builds the Windows launcher with MinGW-w64 and runs its tests under Wine: a private Wine
# prefix, a private X display and one wineserver kept running for the whole run, all removed
# at the end. Expects the packages of tools/install-windows-dependencies.sh. The 32-bit build
# (preset windows, what the zip hands out) runs every test, in a 64-bit prefix through Wine's
# WOW64 as on 64-bit Windows; the 64-bit build (windows-x64) runs the launcher's logic and
# the platform tests, so that it keeps working. The ODBC tests run against a stand-in engine
# built for this host: LAUNCHER_HOST_ENGINE, by default the one of the sanitize build that
# tools/run-tests.sh makes first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

engine=${LAUNCHER_HOST_ENGINE:-$root/build-sanitize/distribution/engine/tdsengine}
[[ -x $engine ]] || { echo "no stand-in engine at $engine: the ODBC tests are left out"; engine=; }
cmake --preset windows -DLAUNCHER_HOST_ENGINE="$engine"
cmake --build --preset windows -j2
# No engine: neither the distribution nor the ODBC tests, which the 32-bit build covers.
cmake --preset windows-x64 -DLAUNCHER_HOST_ENGINE=
cmake --build --preset windows-x64 -j2

# shellcheck source=wine-environment.sh
source "$root/tools/wine-environment.sh"
work=$(mktemp -d /tmp/launcher-wine-XXXXXX)
trap 'wine_environment_stop; rm -rf "$work"' EXIT
# The window tests need a display.
wine_environment_start "$work" 1024x768

ctest --preset windows -j2
ctest --preset windows-x64 -j2 --exclude-regex '^Windows(Engine|Distribution|StandIns|WholeSetup)[.]'
