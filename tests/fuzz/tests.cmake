# The level fuzz target. An ordinary test program replays the files of corpus/ through it in every
# build, so the seed corpus, and every input that the fuzzer finds a fault with once it is copied
# there, are checked by ctest and by the sanitizer build. With PEELRUN_FUZZ the same target is
# also linked with libFuzzer as fuzz_level (see tests/fuzz/run).
set(FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
include(${FUZZ_DIR}/fuzz_target.cmake)

peelrun_fuzz_target(fuzz_level ${FUZZ_DIR}/fuzz_level.cpp)
add_test(NAME fuzz_replay
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 $<TARGET_FILE:fuzz_level_replay> ${FUZZ_DIR}/corpus)
# Every input runs in well under a second; a loader that loops for ever should fail soon.
set_tests_properties(fuzz_replay PROPERTIES TIMEOUT 120)

# The media fuzz target, wired the same way. Its replay test runs over corpus_media/, the shipped
# media and the generated hostile and good files, which hostile_media writes afresh each time.
peelrun_fuzz_target(fuzz_media ${FUZZ_DIR}/fuzz_media.cpp)
set(GENERATED_MEDIA ${CMAKE_CURRENT_BINARY_DIR}/generated_media)
add_test(NAME fuzz_media_replay
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 bash -c "\"$0\" \"$1\" && exec \"$2\" \"$1\" \"$3\" \"$4\""
                 $<TARGET_FILE:hostile_media> ${GENERATED_MEDIA} $<TARGET_FILE:fuzz_media_replay>
                 ${FUZZ_DIR}/corpus_media ${PROJECT_SOURCE_DIR}/media)
set_tests_properties(fuzz_media_replay PROPERTIES TIMEOUT 120)
