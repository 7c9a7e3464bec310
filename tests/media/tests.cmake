# The images and sounds in media/ are generated from art/ by tools/mkmedia and committed, so the
# game runs from a fresh clone. These tests make sure the committed files are exactly what the
# sources make, that the game's loaders read them as drawn, and that the generator's readers
# and synthesiser do what the art's documentation says.
set(MEDIA_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/media)
set(MKMEDIA_DIR ${PROJECT_SOURCE_DIR}/tools/mkmedia)

add_executable(test_media_files ${MEDIA_TEST_DIR}/test_media_files.cpp
               ${MKMEDIA_DIR}/pixel_art.cpp ${MKMEDIA_DIR}/synth.cpp ${MKMEDIA_DIR}/media_out.cpp)
target_include_directories(test_media_files PRIVATE ${MKMEDIA_DIR})
target_link_libraries(test_media_files PRIVATE peelrun_test_support)
add_test(NAME media_files
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 $<TARGET_FILE:test_media_files>)

add_test(NAME media_regenerate
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 bash ${MEDIA_TEST_DIR}/regenerate.sh $<TARGET_FILE:mkmedia>
                 ${PROJECT_SOURCE_DIR}/art ${PROJECT_SOURCE_DIR}/media $<TARGET_FILE:medialist>)
set_tests_properties(media_regenerate PROPERTIES TIMEOUT 120)
