# The Windows programs handed out: 32-bit x86, so that they run on 32-bit Windows and, through
# WOW64, on 64-bit Windows alike.
set(MINGW_W64_TARGET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
# What else follows from the programs' width (see MinGW-w64.cmake).
set(WINDOWS_C_NAME_PREFIX _)
set(WINDOWS_MANIFEST_ARCHITECTURE x86)
set(WINDOWS_PE_FORMAT pei-i386)
set(WINE_XP_VERSION winxp)
set(WINE_ODBC_DRIVER /usr/lib/i386-linux-gnu/odbc/libtdsodbc.so
    CACHE FILEPATH "FreeTDS's ODBC driver for the programs' Wine odbc32")
