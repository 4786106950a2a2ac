# Writes a module-definition file naming every function that an import library imports
# from its DLL. Usage: cmake -DNM=<nm> -DIMPORT_LIBRARY=<lib.a> -DDLL=<name.dll> -DDEF=<out>
#                            [-DPREFIX=_] -P WriteDelayDef.cmake
# PREFIX: the compiler's decoration of C names (an underscore on 32-bit x86), which a
# definition file leaves out; the stdcall suffix ("@16") stays, for dlltool to drop.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
# Functions are the text symbols that have an import slot: data exports cannot be
# delay-loaded, and helpers the library carries as code of its own are no exports.
string(REGEX MATCHALL "[0-9a-f]+ I __imp_[^\n]+" slots "${symbols}")
list(TRANSFORM slots REPLACE "^[0-9a-f]+ I __imp_" "")
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" code "${symbols}")
list(TRANSFORM code REPLACE "^[0-9a-f]+ T " "")
set(exports "")
string(LENGTH "${PREFIX}" prefix_length)
foreach(function IN LISTS code)
    if(function IN_LIST slots)
        string(SUBSTRING "${function}" ${prefix_length} -1 function)
        list(APPEND exports "${function}")
    endif()
endforeach()
list(REMOVE_DUPLICATES exports)
list(SORT exports)
list(JOIN exports "\n" exports)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
