# The Windows packages, from one set of install rules: a portable zip (one folder, the settings
# file beside the .exe) and an installer made by NSIS (under Program Files, a Start menu entry,
# an uninstaller; the settings then go to the user's application data). The programs, our
# network module, Qt's DLLs and plugins and the MinGW runtime sit together at the top, where
# Windows and Qt look for them.
set(OSTREL_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(OSTREL_PACKAGE_NAME ostrel-programmer)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "${CMAKE_BINARY_DIR}/${OSTREL_PACKAGE_NAME}-${OSTREL_PACKAGE_VERSION}-win64"
        CACHE PATH "Install folder" FORCE)
endif()

set(OSTREL_PROGRAMS)
foreach(program ostrel-programmer ostrel-cli)
    if(TARGET ${program})
        list(APPEND OSTREL_PROGRAMS ${program})
    endif()
endforeach()
install(TARGETS ${OSTREL_PROGRAMS} RUNTIME DESTINATION . COMPONENT program)
if(TARGET ostrel-network-line)
    install(TARGETS ostrel-network-line LIBRARY DESTINATION . RUNTIME DESTINATION .
        COMPONENT program)
endif()

# Qt's DLLs and the plugins the window needs (platforms/, styles/ beside the .exe).
set(OSTREL_QT_DLLS Qt6::Core Qt6::SerialPort)
if(TARGET ostrel-programmer)
    list(APPEND OSTREL_QT_DLLS Qt6::Gui Qt6::Widgets)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms
        COMPONENT program)
    if(TARGET Qt6::QWindowsVistaStylePlugin)
        install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles
            COMPONENT program)
    endif()
endif()
if(TARGET ostrel-network-line)
    list(APPEND OSTREL_QT_DLLS Qt6::Network)
endif()
foreach(qt ${OSTREL_QT_DLLS})
    install(FILES $<TARGET_FILE:${qt}> DESTINATION . COMPONENT program)
endforeach()

# The compiler's runtime, one copy for Qt and our programs.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime's ${runtime} was not found")
    endif()
    # Debian ships them with their symbols (libstdc++ is 23 MB so).
    set(stripped ${CMAKE_BINARY_DIR}/runtime/${runtime})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/runtime)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${path}
        RESULT_VARIABLE stripped_status)
    if(NOT stripped_status EQUAL 0)
        message(FATAL_ERROR "${runtime} could not be stripped")
    endif()
    install(FILES ${stripped} DESTINATION . COMPONENT program)
endforeach()

# Qt's own texts (its buttons, the command line's words) in the languages the programs speak,
# beside them in translations/: Windows has no system folder of Qt's catalogues. The catalogues
# are the build machine's (qt6-translations-l10n), of the same Qt release.
foreach(language IN LISTS OSTREL_LANGUAGES)
    set(catalogue /usr/share/qt6/translations/qtbase_${language}.qm)
    if(EXISTS ${catalogue})
        install(FILES ${catalogue} DESTINATION translations COMPONENT program)
    else()
        message(WARNING "${catalogue} is missing: Qt's own texts stay English in ${language}")
    endif()
endforeach()

# What the licences of Qt (LGPL 3) and of the compiler's runtime ask to travel with them.
get_target_property(OSTREL_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT OSTREL_QT_CORE_DLL)
    get_target_property(OSTREL_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(OSTREL_QT_PREFIX "${OSTREL_QT_CORE_DLL}" DIRECTORY)
get_filename_component(OSTREL_QT_PREFIX "${OSTREL_QT_PREFIX}" DIRECTORY)
if(EXISTS "${OSTREL_QT_PREFIX}/licenses")
    install(DIRECTORY "${OSTREL_QT_PREFIX}/licenses/" DESTINATION licenses COMPONENT program)
endif()
install(FILES resources/debian/copyright DESTINATION licenses RENAME ostrel-programmer.txt
    COMPONENT program)
# Windows' own line ends, for any text editor.
configure_file(resources/windows/README.txt README.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION . COMPONENT program)

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${OSTREL_PACKAGE_VERSION})
set(CPACK_PACKAGE_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_VENDOR "The Ostrel-4.5 Programmer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ostrel-4.5 Programmer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Ostrel-4.5 Programmer")
set(CPACK_PACKAGE_FILE_NAME ${OSTREL_PACKAGE_NAME}-${OSTREL_PACKAGE_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/resources/windows/licence.txt)
# Start menu entry for the window, and one for the provisioning window, which the uninstaller
# removes with the first.
if(TARGET ostrel-programmer)
    set(CPACK_PACKAGE_EXECUTABLES ostrel-programmer "Ostrel-4.5 Programmer")
    set(CPACK_NSIS_CREATE_ICONS_EXTRA
        "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Ostrel-4.5 Provisioning.lnk' '$INSTDIR\\\\ostrel-programmer.exe' '--provision'")
    set(CPACK_NSIS_DELETE_ICONS_EXTRA
        "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\Ostrel-4.5 Provisioning.lnk'")
endif()

# A 64-bit installer for 64-bit programs (NSIS makes 32-bit ones unless told). CPack has no
# setting for the target, so it rides on the line that names the compressor, which comes first.
set(CPACK_NSIS_COMPRESSOR "lzma\n  Target amd64-unicode")
set(CPACK_NSIS_DISPLAY_NAME "Ostrel-4.5 Programmer ${OSTREL_PACKAGE_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Ostrel-4.5 Programmer")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/icons/ostrel-programmer.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/icons/ostrel-programmer.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "ostrel-programmer.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The install folder on PATH, so that ostrel-cli runs from any command prompt.
set(CPACK_NSIS_MODIFY_PATH ON)

configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackOptionsWindows.cmake.in
    ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
include(CPack)
