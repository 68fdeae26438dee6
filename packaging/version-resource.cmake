# The VERSIONINFO resource that Windows shows on an .exe's "Details" page (and
# the task manager its FileDescription); nothing elsewhere:
#   kelvadrin_version_resource(TARGET "FileDescription")
function(kelvadrin_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(file_description "${description}")
    set(original_filename "${target}${CMAKE_EXECUTABLE_SUFFIX}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
