# The tools on their command lines, on hostile inputs and on the shipped levels' recordings, and
# time limits for the unit tests of the modules behind them.
set(TOOL_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TOOL_TESTS_ENV
    "LVLSOLVE=$<TARGET_FILE:lvlsolve>;LVLCHECK=$<TARGET_FILE:lvlcheck>;PEELRUN_SOURCE=${PROJECT_SOURCE_DIR}")
if(PEELRUN_SANITIZE OR PEELRUN_FUZZ)
    list(APPEND TOOL_TESTS_ENV "SANITIZED=1")
endif()

foreach(name command_lines hostile_inputs slack fifo_race)
    add_test(NAME tools_${name} COMMAND bash ${TOOL_TESTS_DIR}/test_${name}.sh)
    set_tests_properties(tools_${name} PROPERTIES ENVIRONMENT "${TOOL_TESTS_ENV}")
endforeach()
set_tests_properties(tools_command_lines PROPERTIES TIMEOUT 60)
set_tests_properties(tools_hostile_inputs PROPERTIES TIMEOUT 300)
set_tests_properties(tools_slack PROPERTIES TIMEOUT 120)
# 300 runs of a few milliseconds each; a run that blocks costs its 3 s timeout.
set_tests_properties(tools_fifo_race PROPERTIES TIMEOUT 120)

set_tests_properties(test_level_check test_recording PROPERTIES TIMEOUT 60)
set_tests_properties(test_solver PROPERTIES TIMEOUT 120)
