#!/usr/bin/env bash
# Sets the screen density of the Wine prefix of wine-environment.sh, as Windows' display
# settings would, and restarts its wineserver so that programs started next see it (Windows
# asks for a new sign-in). A DPI-aware program then reads it from GetDeviceCaps(LOGPIXELSY)
# and GetDpiForWindow.
# Usage, in that environment: set-wine-dpi.sh <dpi>
set -euo pipefail
: "${WINEPREFIX:?}"
dpi=${1:?usage: set-wine-dpi.sh <dpi>}
wine=$(dirname "$0")/wine
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
done
wineserver -k
wineserver -w
wineserver -p
"$wine" wineboot >/dev/null 2>&1
