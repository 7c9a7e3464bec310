# The level fuzz target. Its inputs are replayed by an ordinary test program in every build, so the
# seed corpus and every input that once found a fault are checked by ctest (and by the sanitizer
# build); with PEELRUN_FUZZ the same target is also linked with libFuzzer as fuzz_level.
set(FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)

add_library(peelrun_fuzz_target OBJECT ${FUZZ_DIR}/fuzz_level.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/support/support.cpp)
target_include_directories(peelrun_fuzz_target PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(peelrun_fuzz_target PUBLIC peelrun_core)

add_executable(fuzz_replay ${FUZZ_DIR}/replay_main.cpp)
target_link_libraries(fuzz_replay PRIVATE peelrun_fuzz_target)
add_test(NAME fuzz_replay
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private $<TARGET_FILE:fuzz_replay>
                 ${FUZZ_DIR}/corpus)

if(PEELRUN_FUZZ)
    add_executable(fuzz_level)
    target_link_libraries(fuzz_level PRIVATE peelrun_fuzz_target)
    target_link_options(fuzz_level PRIVATE -fsanitize=fuzzer)
endif()
