# The level checker: the shipped levels (the game's level files, as medialist lists them) must be
# clean, and each broken fixture here must get exactly the report in its .expected file.
add_test(NAME lvlcheck_shipped_levels
         COMMAND bash -c "files=$(\"$1\" --levels) && exec \"$0\" $files"
                 $<TARGET_FILE:lvlcheck> $<TARGET_FILE:medialist>
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

file(GLOB LEVEL_FIXTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.expected)
foreach(expected ${LEVEL_FIXTURES})
    get_filename_component(name ${expected} NAME_WE)
    add_test(NAME lvlcheck_${name}
             COMMAND ${CMAKE_COMMAND} -DLVLCHECK=$<TARGET_FILE:lvlcheck> -DLEVEL=${name}.lvl
                     -DEXPECTED=${expected} -DDIR=${CMAKE_CURRENT_LIST_DIR}
                     -P ${CMAKE_CURRENT_LIST_DIR}/check_one.cmake)
endforeach()
set_tests_properties(lvlcheck_shipped_levels PROPERTIES TIMEOUT 30)
foreach(expected ${LEVEL_FIXTURES})
    get_filename_component(name ${expected} NAME_WE)
    set_tests_properties(lvlcheck_${name} PROPERTIES TIMEOUT 30)
endforeach()
