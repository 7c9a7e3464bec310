# Hostile media files, made by generators instead of kept as binary copies: a library that the
# media check tests and the store's tests link, and hostile_media, which writes the files into a
# directory for the end-to-end tests and the media fuzzer's corpus.
set(HOSTILE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/hostile)

add_library(peelrun_hostile STATIC ${HOSTILE_DIR}/hostile.cpp)
target_include_directories(peelrun_hostile PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(hostile_media ${HOSTILE_DIR}/hostile_media.cpp)
target_link_libraries(hostile_media PRIVATE peelrun_hostile)

foreach(unit_test test_tga_check test_wav_check test_img_stor)
    target_link_libraries(${unit_test} PRIVATE peelrun_hostile)
endforeach()

# A FIFO that blocked the loaders would hang these: they fail soon instead.
set_tests_properties(test_tga_check test_wav_check test_regular_file PROPERTIES TIMEOUT 120)

# The end-to-end tests over the hostile files: one game for each of them in one run of the game,
# and one game over images too large to decode.
foreach(e2e_test e2e_test_hostile_media e2e_test_hostile_large_images)
    set_property(TEST ${e2e_test} APPEND PROPERTY
                 ENVIRONMENT "PEELRUN_HOSTILE=$<TARGET_FILE:hostile_media>")
endforeach()
set_tests_properties(e2e_test_hostile_media PROPERTIES TIMEOUT 600)
