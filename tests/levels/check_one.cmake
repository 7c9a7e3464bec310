# Runs lvlcheck on one level file and compares its report, line for line, and its exit status
# with what the fixture expects: 0 when the expected report is a single "ok" line, 1 otherwise.
#   cmake -DLVLCHECK=<tool> -DLEVEL=<file> -DEXPECTED=<file> -DDIR=<dir> -P check_one.cmake
execute_process(COMMAND ${LVLCHECK} ${LEVEL}
                WORKING_DIRECTORY ${DIR}
                OUTPUT_VARIABLE report
                RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(expected MATCHES "^[^\n]*: ok\n$")
    set(expected_status 0)
else()
    set(expected_status 1)
endif()
if(NOT report STREQUAL expected)
    message(FATAL_ERROR "lvlcheck ${LEVEL} reported:\n${report}\nexpected:\n${expected}")
endif()
if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "lvlcheck ${LEVEL} exited with ${status}, expected ${expected_status}")
endif()
