#!/usr/bin/env bash
# Sets the screen density of a Wine prefix made by make-wine-prefix.sh, as Windows' display
# settings would, and restarts its wineserver so that programs started next see it (Windows
# asks for a new sign-in). A DPI-aware program then reads it from GetDeviceCaps(LOGPIXELSY)
# and GetDpiForWindow.
# Usage: WINEPREFIX=<prefix> DISPLAY=<display> set-wine-dpi.sh <dpi>
set -euo pipefail
: "${WINEPREFIX:?}"
dpi=${1:?usage: set-wine-dpi.sh <dpi>}
export WINEARCH=win64 LANG=C.UTF-8
unset LC_ALL
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
done
wineserver -k
wineserver -w
wineserver -p
wine wineboot >/dev/null 2>&1
