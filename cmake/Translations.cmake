# The programs' message catalogues: translations/<catalogue>_<language>.ts in the tree, compiled
# into .qm files and embedded in one library that every program links (a few kilobytes each).
# English is the source text and needs no catalogue.
set(OSTREL_LANGUAGES zh_TW zh_CN)
# One catalogue for each part that says something to the user; scripts/update-translations.sh
# keeps the .ts files in step with the sources.
set(OSTREL_CATALOGUES engine window cli devsim fleet)

find_package(Qt6 6.4 QUIET COMPONENTS LinguistTools)

set(OSTREL_TS_FILES)
foreach(catalogue IN LISTS OSTREL_CATALOGUES)
    foreach(language IN LISTS OSTREL_LANGUAGES)
        list(APPEND OSTREL_TS_FILES ${PROJECT_SOURCE_DIR}/translations/${catalogue}_${language}.ts)
    endforeach()
endforeach()

add_library(ostrel_catalogues STATIC ${PROJECT_SOURCE_DIR}/cmake/catalogues.cpp)
target_link_libraries(ostrel_catalogues PUBLIC Qt6::Core)

if(TARGET Qt6::lrelease)
    set(OSTREL_LRELEASE $<TARGET_FILE:Qt6::lrelease>)
else()
    # A cross build for Windows has no Linguist tools of its own: the build machine's do.
    find_program(OSTREL_LRELEASE NAMES lrelease lrelease-qt6 PATHS /usr/lib/qt6/bin)
endif()
if(NOT OSTREL_LRELEASE)
    message(WARNING "No lrelease: the programs are built without their translations")
    return()
endif()

# lrelease makes no folders; only Ninja creates a command's output folder by itself.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/i18n)
set(qm_files)
foreach(ts IN LISTS OSTREL_TS_FILES)
    get_filename_component(name ${ts} NAME_WE)
    set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${OSTREL_LRELEASE} -silent ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Compiling the catalogue ${name}"
        VERBATIM)
    list(APPEND qm_files ${qm})
endforeach()
qt_add_resources(ostrel_catalogues ostrel_catalogues_qm
    PREFIX /i18n
    BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n
    FILES ${qm_files})

# Refreshes the .ts files from the sources (new texts in, texts no source has any more out).
add_custom_target(update_translations
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/update-translations.sh
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Updating translations/*.ts from the sources"
    VERBATIM)
