# DLLs from the system folder only. Windows never looks for a known DLL beside the program,
# but a DLL loaded with the program has its own imports looked for there before any code of
# ours runs, and not every DLL's imports are known DLLs on every system (Wine's user32
# imports version, Windows' comctl32 does too). So a program imports kernel32 and the C
# run-time's msvcrt alone; every other DLL is delay-loaded, at its first call, after the
# program's entry point has restricted the search (SystemDlls.cpp, DelayLoadHooks.cpp).
#
# Known DLLs on every Windows from 7 to 11, from the registry key
# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs (kernel32's own
# dependencies, ntdll and kernelbase, are loaded before any program and never searched).
set(WINDOWS_KNOWN_DLLS
    advapi32 clbcatq comdlg32 difxapi gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi
    ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi user32 wldap32 ws2_32
    CACHE INTERNAL "")

# delayed_<name>: a delay-import library for <name>.dll, made from MinGW-w64's import
# library so that every function of the DLL can be called.
function(add_delay_loaded_dll name)
    find_library(import_${name} NAMES lib${name}.a REQUIRED)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/delayed)
    add_custom_command(
        OUTPUT ${out}/lib${name}.a
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT_LIBRARY=${import_${name}}
                -DDLL=${name}.dll -DDEF=${out}/${name}.def -DPREFIX=${WINDOWS_C_NAME_PREFIX}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteDelayDef.cmake
        COMMAND ${CMAKE_DLLTOOL} --input-def ${out}/${name}.def --dllname ${name}.dll
                --kill-at --output-delaylib ${out}/lib${name}.a
        DEPENDS ${import_${name}} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteDelayDef.cmake
        COMMENT "Making the delay-import library of ${name}.dll"
        VERBATIM)
    add_custom_target(delayed_${name}_library DEPENDS ${out}/lib${name}.a)
    add_library(delayed_${name} INTERFACE)
    add_dependencies(delayed_${name} delayed_${name}_library)
    target_link_libraries(delayed_${name} INTERFACE ${out}/lib${name}.a)
endfunction()

# The entry point that restricts the search, before the C run-time and static constructors.
add_library(system_dlls_startup OBJECT ${CMAKE_CURRENT_LIST_DIR}/SystemDllsStartup.cpp)
target_include_directories(system_dlls_startup PRIVATE ${PROJECT_SOURCE_DIR})

# The import slots of functions newer than the oldest Windows a program starts on, defined by
# the program itself so that the import is gone (GetTickCount64Import.cpp).
add_library(old_windows_imports OBJECT ${CMAKE_CURRENT_LIST_DIR}/GetTickCount64Import.cpp)
target_include_directories(old_windows_imports PRIVATE ${PROJECT_SOURCE_DIR})

# For each program handed out: enters through that entry point, console or GUI alike.
# WINDOW_FIRST: a GUI program whose window preloads the system's DLLs after its first paint
# (PreloadSystemDlls), where the search is already the system folder alone.
function(load_system_dlls_only target)
    cmake_parse_arguments(PARSE_ARGV 1 arg WINDOW_FIRST "" "")
    if(arg_WINDOW_FIRST)
        set(entry SystemDllsWindowFirstStartup)
    else()
        set(entry "$<IF:$<BOOL:$<TARGET_PROPERTY:WIN32_EXECUTABLE>>,SystemDllsWindowsStartup,SystemDllsConsoleStartup>")
    endif()
    target_link_libraries(${target} PRIVATE system_dlls_startup old_windows_imports
                                            launcher_platform_win32_base)
    target_link_options(${target} PRIVATE "-Wl,-e,${WINDOWS_C_NAME_PREFIX}${entry}")
endfunction()
