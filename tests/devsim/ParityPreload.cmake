# Test equipment only: a library preloaded into the tests so that a pseudo-terminal keeps the
# parity the program asks for (see parity_preload.cpp), and what the tests share to drive the
# simulated device. Included by every test folder that talks to the simulated device.
include_guard(GLOBAL)

add_library(ostrel_parity_preload SHARED ${CMAKE_CURRENT_LIST_DIR}/parity_preload.cpp)
target_link_libraries(ostrel_parity_preload PRIVATE ${CMAKE_DL_LIBS})
# Beside the program and the simulated device, where a manual try can find it.
set_target_properties(ostrel_parity_preload PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_library(ostrel_devsim_test_support INTERFACE)
target_include_directories(ostrel_devsim_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ostrel_devsim_test_support INTERFACE ostrel_devsim ${CMAKE_DL_LIBS})

# ostrel_with_parity_preload(test): runs the test with the preload in front of it.
function(ostrel_with_parity_preload name)
    add_dependencies(${name} ostrel_parity_preload)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
        "LD_PRELOAD=$<TARGET_FILE:ostrel_parity_preload>")
endfunction()
