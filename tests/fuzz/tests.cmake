# The level fuzz target. An ordinary test program replays the files of corpus/ through it in every
# build, so the seed corpus, and every input that the fuzzer finds a fault with once it is copied
# there, are checked by ctest and by the sanitizer build. With PEELRUN_FUZZ the same target is
# also linked with libFuzzer as fuzz_level (see tests/fuzz/run).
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
# Every input runs in well under a second; a loader that loops for ever should fail soon.
set_tests_properties(fuzz_replay PROPERTIES TIMEOUT 120)

if(PEELRUN_FUZZ)
    add_executable(fuzz_level)
    target_link_libraries(fuzz_level PRIVATE peelrun_fuzz_target)
    target_link_options(fuzz_level PRIVATE -fsanitize=fuzzer)
endif()

# The media fuzz target, wired the same way. Its replay test runs over corpus_media/, the shipped
# media and the generated hostile and good files, which hostile_media writes afresh each time.
add_library(peelrun_fuzz_media_target OBJECT ${FUZZ_DIR}/fuzz_media.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/support/support.cpp)
target_include_directories(peelrun_fuzz_media_target PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(peelrun_fuzz_media_target PUBLIC peelrun_core)

add_executable(fuzz_media_replay ${FUZZ_DIR}/replay_main.cpp)
target_link_libraries(fuzz_media_replay PRIVATE peelrun_fuzz_media_target)
set(GENERATED_MEDIA ${CMAKE_CURRENT_BINARY_DIR}/generated_media)
add_test(NAME fuzz_media_replay
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 bash -c "\"$0\" \"$1\" && exec \"$2\" \"$1\" \"$3\" \"$4\""
                 $<TARGET_FILE:hostile_media> ${GENERATED_MEDIA} $<TARGET_FILE:fuzz_media_replay>
                 ${FUZZ_DIR}/corpus_media ${PROJECT_SOURCE_DIR}/media)
set_tests_properties(fuzz_media_replay PROPERTIES TIMEOUT 120)

if(PEELRUN_FUZZ)
    add_executable(fuzz_media)
    target_link_libraries(fuzz_media PRIVATE peelrun_fuzz_media_target)
    target_link_options(fuzz_media PRIVATE -fsanitize=fuzzer)
endif()
