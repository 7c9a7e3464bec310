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

add_test(NAME campaign_installed COMMAND bash ${CAMPAIGN_TEST_DIR}/test_installed_campaign.sh)
# Labelled "package" as the other installed-program tests: the Debian build leaves it to CI.
set_tests_properties(campaign_installed PROPERTIES TIMEOUT 600 LABELS package
    ENVIRONMENT "PEELRUN_SOURCE=${PROJECT_SOURCE_DIR};PEELRUN_TOOLS=${PROJECT_BINARY_DIR}/tools")

# The game never links libarchive: only the launcher reads and writes archives.
add_test(NAME campaign_game_without_libarchive
         COMMAND bash -c "! readelf -d \"$1\" | grep -q libarchive" bash $<TARGET_FILE:peelrun>)
