# The README's picture of play, docs/play.gif: decoded and checked against the game's own
# drawing, and made again byte for byte by playgif. Labelled "docs".
add_executable(test_play_gif ${CMAKE_CURRENT_SOURCE_DIR}/docs/test_play_gif.cpp)
find_package(GIF REQUIRED)
target_link_libraries(test_play_gif PRIVATE peelrun_test_support GIF::GIF)
add_test(NAME docs_play_gif
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private $<TARGET_FILE:test_play_gif>)
add_test(NAME docs_play_gif_regenerate
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 bash ${CMAKE_CURRENT_SOURCE_DIR}/docs/regenerate.sh $<TARGET_FILE:playgif>
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(docs_play_gif docs_play_gif_regenerate PROPERTIES LABELS docs TIMEOUT 60)
