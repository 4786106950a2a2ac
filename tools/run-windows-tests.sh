#!/usr/bin/env bash
# Builds the Windows launcher with MinGW-w64 and runs its tests under Wine: a private Wine
# prefix, a private X display and one wineserver kept running for the whole run, all removed
# at the end. Expects the packages of tools/install-windows-dependencies.sh. Both builds are
# made, the 32-bit one (preset windows, what the zip hands out) with its distribution and zip.
# Where this machine runs 32-bit programs, the 32-bit build runs every test, in a 64-bit
# prefix through Wine's WOW64 as on 64-bit Windows, and the 64-bit build (windows-x64) the
# launcher's logic and the platform tests, so that it keeps working. Where it runs none (see
# wine-machine.sh), the 64-bit build runs every test and the 32-bit build's programs are only
# read (the tests labelled static). The ODBC tests and the distributions' backups use a
# stand-in engine built for this host: LAUNCHER_HOST_ENGINE, by default the one of the
# sanitize build that tools/run-tests.sh makes first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=wine-machine.sh
source "$root/tools/wine-machine.sh"

engine=${LAUNCHER_HOST_ENGINE:-$root/build-sanitize/engine/tdsengine}
[[ -x $engine ]] || { echo "no stand-in engine at $engine: the ODBC tests are left out"; engine=; }
if wine_machine_runs_32bit; then
    x64_engine=
    summary="Windows tests: the 32-bit build, and the 64-bit build's logic and platform tests;"
    summary+=" this machine runs 32-bit programs"
else
    x64_engine=$engine
    summary="Windows tests: the 64-bit build; this machine runs no 32-bit programs,"
    summary+=" so the 32-bit build is checked but not run"
fi
cmake --preset windows -DLAUNCHER_HOST_ENGINE="$engine"
cmake --build --preset windows -j2
cmake --preset windows-x64 -DLAUNCHER_HOST_ENGINE="$x64_engine"
cmake --build --preset windows-x64 -j2

# shellcheck source=wine-environment.sh
source "$root/tools/wine-environment.sh"
work=$(mktemp -d /tmp/launcher-wine-XXXXXX)
trap 'wine_environment_stop; rm -rf "$work"' EXIT
# The window tests need a display.
wine_environment_start "$work" 1024x768

echo "$summary"
if wine_machine_runs_32bit; then
    ctest --preset windows -j2
    # Without an engine, neither the distribution nor the ODBC tests: the 32-bit build's.
    ctest --preset windows-x64 -j2 --exclude-regex '(^|/)Windows(Engine|Distribution|StandIns|WholeSetup)[A-Za-z]*[.]'
else
    ctest --preset windows -j2 --label-regex '^static$'
    ctest --preset windows-x64 -j2
fi
