#!/usr/bin/env bash
# Installs, from Debian 12's packages, what the Windows build and its tests under Wine need:
# the MinGW-w64 cross compilers for 32- and 64-bit x86; Wine; an X server and tools to drive
# a window; a CJK font; ODBC with FreeTDS's driver for Wine's odbc32 to hand its calls to;
# FreeTDS's tsql that the tests talk to the Windows engine with; a private network for the
# whole-setup walk (iproute2); and PIL to make the icon and glyphs from the artwork. Where this
# machine runs 32-bit programs, also Wine's 32-bit half and the 32-bit ODBC driver, since the
# shipped programs are 32-bit and run in a 64-bit prefix as on 64-bit Windows; elsewhere they
# could not start. Run as root.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686
    wine wine64 xvfb xauth xdotool x11-utils imagemagick fonts-wqy-microhei locales
    unixodbc tdsodbc freetds-bin iproute2 python3 python3-pil
)
# shellcheck source=wine-machine.sh
source "$(dirname "$0")/wine-machine.sh"
if wine_machine_runs_32bit; then
    packages+=(wine32:i386 libodbc2:i386 tdsodbc:i386)
    # The 32-bit packages come from Debian's i386 architecture.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
    apt-get -o DPkg::Lock::Timeout=600 update -q
    apt-get install -o DPkg::Lock::Timeout=600 -y -q --no-install-recommends "${missing[@]}"
fi
