# For a program handed out without the launcher's resources (the stand-ins): a manifest of
# its own (program.manifest.in). Without one, Vista and later run a 32-bit program that is not
# elevated with its writes under Program Files silently redirected to the user's VirtualStore.
function(add_program_manifest target)
    set(MANIFEST_PROGRAM ${target})
    set(MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${MANIFEST_FILE} @ONLY)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest.rc
         "#include <windows.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${MANIFEST_FILE}\"\n")
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest.rc PROPERTIES
                                OBJECT_DEPENDS ${MANIFEST_FILE})
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest.rc)
endfunction()
