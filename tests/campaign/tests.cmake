# Campaigns through the launcher of the build tree: the checks before play, --list, --pack and
# --install with the hostile archives, and, installed with `make install` into a scratch prefix,
# a campaign of the test's own played in the real game.
set(CAMPAIGN_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

foreach(part checks list roundtrip hostile)
    add_test(NAME campaign_${part}
             COMMAND python3 ${CAMPAIGN_TEST_DIR}/campaign_tests.py $<TARGET_FILE:peelrun-launcher>
                     ${part})
    set_tests_properties(campaign_${part} PROPERTIES ENVIRONMENT "PEELRUN_SOURCE=${PROJECT_SOURCE_DIR}")
endforeach()
set_tests_properties(campaign_hostile PROPERTIES TIMEOUT 120)
