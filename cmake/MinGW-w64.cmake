# Cross-builds the Windows launcher with Debian's MinGW-w64 (posix thread model) and runs what
# it builds under Wine. Included by the toolchain file of each target, which sets
# MINGW_W64_TARGET (the compiler's triplet) and CMAKE_SYSTEM_PROCESSOR, and after it what else
# differs with the programs' width:
#   WINDOWS_C_NAME_PREFIX          what C names carry before them (32-bit x86: "_", with
#                                  stdcall functions' argument sizes after: "_MessageBoxW@16")
#   WINDOWS_MANIFEST_ARCHITECTURE  the processorArchitecture of the programs' manifests, which
#                                  Windows may hold a program to
#   WINDOWS_PE_FORMAT              objdump's name of the programs' format
#   WINE_XP_VERSION                Wine's name of Windows XP for programs of this width
#   WINE_ODBC_DRIVER               FreeTDS's ODBC driver of the same width, for Wine's odbc32
#                                  to hand the tests' calls to
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MINGW_W64_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_W64_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_W64_TARGET}-windres)
# Resource scripts are UTF-8, like every other source.
set(CMAKE_RC_FLAGS_INIT "-c 65001")

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_W64_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW DLL beside the programs: only the system's own DLLs are imported.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Through the loader this machine can start: not every machine runs 32-bit programs.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH launcher_source)
set(CMAKE_CROSSCOMPILING_EMULATOR ${launcher_source}/tools/wine)
