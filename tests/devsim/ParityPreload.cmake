# What the tests share to drive the simulated device, and the parity helper in front of them
# (tools/devsim/ParityPreload.cpp) so that a pseudo-terminal keeps the parity the program asks
# for. Included by every test folder that talks to the simulated device.
include_guard(GLOBAL)

add_library(ostrel_devsim_test_support INTERFACE)
target_link_libraries(ostrel_devsim_test_support INTERFACE ostrel_devsim ${CMAKE_DL_LIBS})

# ostrel_with_parity_preload(test): runs the test with the parity helper in front of it, behind
# the guard against real ports.
function(ostrel_with_parity_preload name)
    add_dependencies(${name} ostrel_parity_preload)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;LD_PRELOAD=${OSTREL_TEST_PRELOAD}:$<TARGET_FILE:ostrel_parity_preload>")
endfunction()
