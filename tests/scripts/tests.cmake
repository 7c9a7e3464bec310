# The scripts that the tests and the Makefile run on.
add_test(NAME with_display_stops_everything
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/test_with_display.sh)
# Seven cases of a few seconds each; the two with a command that ignores TERM wait for the KILL.
set_tests_properties(with_display_stops_everything PROPERTIES TIMEOUT 120)
