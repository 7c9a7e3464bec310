# Checks over the source tree itself.
add_test(NAME source_ticks_written_by_ticker_only
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/source/test_tick_writers.sh ${PROJECT_SOURCE_DIR})
