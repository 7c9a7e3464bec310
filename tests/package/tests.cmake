# Packaging: the launcher against a scratch install, the installed game played for real, the
# icons regenerated from the media, and the desktop entry, metainfo and manual pages validated.
# Labelled "package": the Debian build leaves them to CI (they need the validators and a
# playable install).
set(PACKAGE_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/package)

add_test(NAME package_launcher
         COMMAND bash ${PACKAGE_TEST_DIR}/test_launcher.sh ${PROJECT_BINARY_DIR})
set_tests_properties(package_launcher PROPERTIES LABELS package TIMEOUT 60)

# The game installed by `cmake --install` into a scratch prefix and started through its launcher.
add_test(NAME package_installed_game
         COMMAND bash ${PACKAGE_TEST_DIR}/test_installed_game.sh ${PROJECT_BINARY_DIR})
set_tests_properties(package_installed_game PROPERTIES LABELS package TIMEOUT 120
    ENVIRONMENT "PEELRUN_SOURCE=${PROJECT_SOURCE_DIR};PEELRUN_TOOLS=${PROJECT_BINARY_DIR}/tools")

add_test(NAME package_icons_regenerate
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display --private
                 bash ${PACKAGE_TEST_DIR}/icons_regenerate.sh $<TARGET_FILE:mkmedia>
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(package_icons_regenerate PROPERTIES LABELS package TIMEOUT 60)

add_test(NAME package_metadata
         COMMAND bash ${PACKAGE_TEST_DIR}/check_metadata.sh ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR}/dist/io.github.peelrun.metainfo.xml ${PROJECT_VERSION}
                 ${PROJECT_BINARY_DIR}/dist/io.github.peelrun.desktop
                 $<TARGET_FILE:peelrun-launcher>)
set_tests_properties(package_metadata PROPERTIES LABELS package TIMEOUT 60)
