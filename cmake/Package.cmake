# The portable package. The program keeps its settings file beside itself, so it installs as one
# folder the user owns, with the program and the simulated device at its top; Qt comes from the
# system and our own libraries are linked in, so the programs need no RPATH.
set(OSTREL_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")

# A bare `cmake --install` must not spread the folder's files over /usr/local.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX "${CMAKE_BINARY_DIR}/ostrel-programmer-${OSTREL_PACKAGE_VERSION}"
        CACHE PATH "Install folder" FORCE)
endif()

install(FILES README.md DESTINATION .)
install(FILES docs/window.png DESTINATION docs)
install(PROGRAMS resources/install-desktop-entry.sh DESTINATION .)
install(FILES resources/ostrel-programmer.desktop DESTINATION share/applications)
foreach(size 48 128 256)
    install(FILES resources/icons/${size}x${size}/ostrel-programmer.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME ostrel-programmer)
set(CPACK_PACKAGE_VERSION ${OSTREL_PACKAGE_VERSION})
set(CPACK_PACKAGE_FILE_NAME ostrel-programmer-${OSTREL_PACKAGE_VERSION})
set(CPACK_STRIP_FILES ON)
include(CPack)

# Builds the package, unpacks it and reads the simulated device through the unpacked program.
# A sanitizer build is no package a user gets.
if(OSTREL_BUILD_TESTS AND NOT OSTREL_SANITIZE AND TARGET ostrel_parity_preload)
    add_test(NAME package_test
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/test-package.sh ${CMAKE_BINARY_DIR}
                $<TARGET_FILE:ostrel_parity_preload>)
endif()
