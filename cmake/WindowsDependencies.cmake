# What the Windows build takes instead of the Linux one's packages: the system's own DLLs
# and a googletest built here from Debian's sources with the cross compiler.
enable_language(RC)

# googletest from its sources (Debian's package googletest), outside the cross root. Built
# before the project's warnings apply: googletest is not ours to keep warning-free.
find_path(GOOGLETEST_SOURCE_DIR googletest/include/gtest/gtest.h PATHS /usr/src/googletest
          DOC "googletest's sources, built with the cross compiler" NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Only the W functions are called; these keep windows.h small and its macros out of the way.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# The system's functions are called through the jump stubs of the import libraries, never
# straight through their import slots (dllimport). The delay-import libraries' slots point at
# their stubs until first called, and on 32-bit x86 the linker drops a stub that nothing calls
# by name, leaving its slot empty: a call through it would jump to address 0.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    add_compile_definitions(DECLSPEC_IMPORT=)
endif()
