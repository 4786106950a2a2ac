# Writes a module-definition file naming every function that an import library imports
# from its DLL. Usage: cmake -DNM=<nm> -DIMPORT_LIBRARY=<lib.a> -DDLL=<name.dll> -DDEF=<out>
#                            -P WriteDelayDef.cmake
execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
# Functions are the text symbols; data exports cannot be delay-loaded and are left out.
string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" functions "${symbols}")
list(TRANSFORM functions REPLACE "^[0-9a-f]+ T " "")
list(REMOVE_DUPLICATES functions)
list(SORT functions)
list(JOIN functions "\n" exports)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
