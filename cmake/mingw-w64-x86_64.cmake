# The same programs built for x86-64, kept building and tested so that neither build rots.
set(MINGW_W64_TARGET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
# What else follows from the programs' width (see MinGW-w64.cmake).
set(WINDOWS_C_NAME_PREFIX "")
set(WINDOWS_MANIFEST_ARCHITECTURE amd64)
set(WINDOWS_PE_FORMAT pei-x86-64)
set(WINE_XP_VERSION winxp64)
set(WINE_ODBC_DRIVER /usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so
    CACHE FILEPATH "FreeTDS's ODBC driver for the programs' Wine odbc32")
