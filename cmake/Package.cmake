# One set of install rules for both packages: the Debian package installs it under /usr, the
# portable archive holds it in one folder with a README and a script that adds the menu entry.
# The programs link our own libraries statically and Qt from the system, so neither needs a
# library path.
set(OSTREL_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(OSTREL_PACKAGE_NAME ostrel-programmer)
set(OSTREL_DOC_DIR share/doc/${OSTREL_PACKAGE_NAME})

# A bare `cmake --install` makes the portable folder in the build tree rather than spreading
# files over /usr/local.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "${CMAKE_BINARY_DIR}/${OSTREL_PACKAGE_NAME}-${OSTREL_PACKAGE_VERSION}"
        CACHE PATH "Install folder" FORCE)
endif()

set(OSTREL_PROGRAMS ostrel-programmer)
foreach(program ostrel-cli ostrel-devsim)
    if(TARGET ${program})
        list(APPEND OSTREL_PROGRAMS ${program})
    endif()
endforeach()
install(TARGETS ${OSTREL_PROGRAMS} RUNTIME DESTINATION bin COMPONENT program)
# The device servers' line, which the programs load from ../lib/ostrel-programmer on first use.
install(TARGETS ostrel-network-line LIBRARY DESTINATION lib/${OSTREL_PACKAGE_NAME}
    COMPONENT program)
# The ledger on a PostgreSQL server, loaded from the same folder when one is asked for.
if(TARGET ostrel-postgres-ledger)
    install(TARGETS ostrel-postgres-ledger LIBRARY DESTINATION lib/${OSTREL_PACKAGE_NAME}
        COMPONENT program)
endif()
# The simulated device's parity helper, for its --window demonstration only.
if(TARGET ostrel_parity_preload)
    install(TARGETS ostrel_parity_preload LIBRARY DESTINATION lib/${OSTREL_PACKAGE_NAME}/demo
        COMPONENT program)
endif()

install(FILES resources/ostrel-programmer.desktop resources/ostrel-provisioning.desktop
    DESTINATION share/applications COMPONENT program)
foreach(size 48 128 256)
    install(FILES resources/icons/${size}x${size}/ostrel-programmer.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT program)
endforeach()
install(FILES resources/org.ostrel.programmer.metainfo.xml DESTINATION share/metainfo
    COMPONENT program)
install(FILES resources/debian/copyright DESTINATION ${OSTREL_DOC_DIR} COMPONENT program)
install(FILES cli/ostrel-cli.bash-completion DESTINATION share/bash-completion/completions
    RENAME ostrel-cli COMPONENT program)

# Manual pages and the changelog travel compressed, as Debian has them.
set(OSTREL_COMPRESSED)
foreach(page resources/man/ostrel-programmer.1 resources/man/ostrel-devsim.1 cli/ostrel-cli.1)
    get_filename_component(name ${page} NAME)
    list(APPEND OSTREL_COMPRESSED "${page}|man/${name}|share/man/man1")
endforeach()
list(APPEND OSTREL_COMPRESSED "resources/debian/changelog|doc/changelog|${OSTREL_DOC_DIR}")
set(OSTREL_COMPRESSED_FILES)
foreach(entry ${OSTREL_COMPRESSED})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 copy)
    list(GET parts 2 destination)
    set(copy ${CMAKE_BINARY_DIR}/compressed/${copy})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND OSTREL_COMPRESSED_FILES ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination} COMPONENT program)
endforeach()
add_custom_target(ostrel_compressed_docs ALL DEPENDS ${OSTREL_COMPRESSED_FILES})

# The README and the user's manual (docs/, its pages and the screenshot): at the top of the
# portable folder, in the doc folder of the Debian package, so that the README's links hold.
file(GLOB OSTREL_MANUAL_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES README.md DESTINATION . COMPONENT portable)
install(FILES ${OSTREL_MANUAL_PAGES} docs/window.png DESTINATION docs COMPONENT portable)
install(PROGRAMS resources/install-desktop-entry.sh DESTINATION . COMPONENT portable)
install(FILES README.md DESTINATION ${OSTREL_DOC_DIR} COMPONENT system)
install(FILES ${OSTREL_MANUAL_PAGES} docs/window.png DESTINATION ${OSTREL_DOC_DIR}/docs
    COMPONENT system)

set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${OSTREL_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ostrel-4.5 Programmer developers")
set(CPACK_PACKAGE_CONTACT "The Ostrel-4.5 Programmer developers <developers@ostrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "read and write the settings of Ostrel-4.5 field devices")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Ostrel-4.5 Programmer configures a field device that has a Modbus serial line\n"
    "and a radio link: its line speed and format, its radio address and its radio\n"
    "channel. Read finds the device at whatever line settings it uses; Write sends\n"
    "new settings and reads them back.\n"
    "\n"
    "The package holds the window (ostrel-programmer), a command-line program for\n"
    "machines without a display and for scripts (ostrel-cli), and a simulated\n"
    "device for trying both without one (ostrel-devsim).")
set(CPACK_PACKAGE_FILE_NAME ${OSTREL_PACKAGE_NAME}-${OSTREL_PACKAGE_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_DEB_COMPONENT_INSTALL OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the window's narrow face is no library. Qt's own texts
# (its buttons, in the user's language) and a face with Chinese characters for the window in
# Chinese are recommended: the programs speak English without them. Noto Sans CJK has both
# Taiwanese (TC) and mainland (SC) shapes; AR PL UMing has Taiwanese ones where it is missing.
# Qt's PostgreSQL driver is a plugin, which only a ledger on a server needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-noto-cjk | fonts-arphic-uming, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each generator takes its own components (cmake/CPackOptions.cmake).
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake.in
    ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
include(CPack)

# Builds both packages, checks the portable folder and the Debian package as a user gets them.
# A sanitizer build is no package a user gets.
if(OSTREL_BUILD_TESTS AND NOT OSTREL_SANITIZE AND TARGET ostrel_parity_preload)
    add_test(NAME package_test
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test-package.sh ${CMAKE_BINARY_DIR})
    # The script hands the guard on to the programs it starts with a clean environment.
    set_tests_properties(package_test PROPERTIES RUN_SERIAL ON ENVIRONMENT
        "LD_PRELOAD=$<TARGET_FILE:ostrel_real_port_guard>;OSTREL_REAL_PORT_GUARD=$<TARGET_FILE:ostrel_real_port_guard>")
endif()
