# How a fuzz target is built, for every fuzz target of the tests (tests/fuzz/tests.cmake,
# tests/edit/tests.cmake).
include_guard(GLOBAL)

# The start-up that every target shares (fuzz_start) and the test support it writes its files
# with, without the test framework's main.
add_library(peelrun_fuzz_start STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_start.cpp
            ${PROJECT_SOURCE_DIR}/tests/support/support.cpp)
target_include_directories(peelrun_fuzz_start PUBLIC ${PROJECT_SOURCE_DIR})
# Like the tests, the targets reach the editor's and the analysis' layers and take the tick
# counter from the game's (src/app).
target_link_libraries(peelrun_fuzz_start PUBLIC peelrun_app peelrun_edit peelrun_analysis)

# peelrun_fuzz_target(NAME SOURCE): the target in SOURCE, built once as an object library that
# two programs link: NAME_replay, an ordinary program that runs it over the files and folders
# named on its command line (replay_main.cpp), for a replay test over its corpus in every build;
# and with PEELRUN_FUZZ, NAME, linked with libFuzzer. The caller adds the replay test.
function(peelrun_fuzz_target name source)
    add_library(${name}_target OBJECT ${source})
    target_link_libraries(${name}_target PUBLIC peelrun_fuzz_start)

    add_executable(${name}_replay ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${name}_target)

    if(PEELRUN_FUZZ)
        add_executable(${name})
        target_link_libraries(${name} PRIVATE ${name}_target)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    endif()
endfunction()
