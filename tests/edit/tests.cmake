# The level editor's tests beyond its unit test programs (tests/unit/test_edit_*.cpp): the
# end-to-end scripts (tests/e2e/test_editor*.sh) get the editor and a program that prints what the
# game's loader makes of a level, and the editor's fuzz target replays its corpus in every build.
set(EDIT_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(EDIT_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)

file(GLOB EDIT_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/test_edit_*.cpp)
foreach(source ${EDIT_UNIT_TESTS})
    get_filename_component(name ${source} NAME_WE)
    # The finishability search runs the solver on small levels: seconds, not minutes.
    set_tests_properties(${name} PROPERTIES TIMEOUT 180)
endforeach()

add_executable(edit_dump_level ${EDIT_TEST_DIR}/dump_level.cpp)
target_link_libraries(edit_dump_level PRIVATE peelrun_world)

file(GLOB EDIT_E2E_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/e2e/test_editor*.sh)
foreach(script ${EDIT_E2E_TESTS})
    get_filename_component(name ${script} NAME_WE)
    set_property(TEST e2e_${name} APPEND PROPERTY ENVIRONMENT
                 "PEELRUN_EDIT=$<TARGET_FILE:peelrun-edit>"
                 "PEELRUN_DUMP=$<TARGET_FILE:edit_dump_level>")
endforeach()

# The editor's fuzz target, replayed over corpus_edit/ as an ordinary test; with PEELRUN_FUZZ also
# linked with libFuzzer as fuzz_edit (tests/edit/fuzz runs it).
include(${EDIT_FUZZ_DIR}/fuzz_target.cmake)
peelrun_fuzz_target(fuzz_edit ${EDIT_FUZZ_DIR}/fuzz_edit.cpp)
add_test(NAME fuzz_edit_replay
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 $<TARGET_FILE:fuzz_edit_replay> ${EDIT_FUZZ_DIR}/corpus_edit)
set_tests_properties(fuzz_edit_replay PROPERTIES TIMEOUT 120)
