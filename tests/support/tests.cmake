# The test support's own tests: a program like the unit tests, built from this folder.
add_executable(test_support ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_link_libraries(test_support PRIVATE peelrun_test_support)
add_test(NAME test_support
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private $<TARGET_FILE:test_support>)
set_tests_properties(test_support PROPERTIES TIMEOUT 60)
