# ostrel_add_windows_resource(TARGET DESCRIPTION): gives a Windows program the product's icon and
# its version information (FileVersion, description), shown in Explorer's properties.
function(ostrel_add_windows_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(OSTREL_RC_NAME ${target})
    set(OSTREL_RC_DESCRIPTION "${description}")
    file(TO_CMAKE_PATH "${PROJECT_SOURCE_DIR}/resources/icons/ostrel-programmer.ico" icon)
    set(OSTREL_RC_ICON "1 ICON \"${icon}\"")
    configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
