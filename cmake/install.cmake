# Install rules in Debian's layout for games, below CMAKE_INSTALL_PREFIX:
#
#   games/peelrun                       the launcher (src/launcher), which starts the game on a
#                                       campaign in the player's own directory
#   games/peelrun-edit                  the editor's launcher, which starts it in the player's
#                                       directory (see dist/peelrun.in)
#   games/peelrun-lvlcheck              the level checker, which needs no data directory
#   lib/games/peelrun/                  the game and the editor themselves, out of PATH
#   share/games/peelrun/media/          the images, sounds and levels, shared and read-only
#   share/games/peelrun/campaigns/      the shipped campaigns, one folder each, from campaigns/
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man6
#
# Included last from the top CMakeLists.txt, so that every program target is defined by then.
set(PEELRUN_GAMES_DIR games CACHE STRING "Launchers and the level checker, relative to the prefix")
set(PEELRUN_LIB_DIR lib/games/peelrun CACHE STRING "The programs, relative to the prefix")
set(PEELRUN_DATA_DIR share/games/peelrun CACHE STRING "The shared data, relative to the prefix")
set(PEELRUN_APP_ID io.github.peelrun)
set(DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

# debian/rules passes the package's version, which must be this one.
if(DEFINED PEELRUN_PACKAGE_VERSION AND NOT PEELRUN_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog is at version ${PEELRUN_PACKAGE_VERSION}, the project "
                        "at ${PROJECT_VERSION}: add a changelog entry for ${PROJECT_VERSION}")
endif()

# The installed launcher finds the game and the data from where it is, through these relative
# paths, so that it names neither the prefix nor DESTDIR and works wherever the tree is moved.
foreach(dir PEELRUN_GAMES_DIR PEELRUN_LIB_DIR PEELRUN_DATA_DIR)
    if(IS_ABSOLUTE "${${dir}}")
        message(FATAL_ERROR "${dir} is ${${dir}}: it must be relative to the prefix")
    endif()
endforeach()
file(RELATIVE_PATH PEELRUN_GAME_FROM_LAUNCHER /prefix/${PEELRUN_GAMES_DIR}
     /prefix/${PEELRUN_LIB_DIR}/peelrun)
file(RELATIVE_PATH PEELRUN_DATA_FROM_LAUNCHER /prefix/${PEELRUN_GAMES_DIR}
     /prefix/${PEELRUN_DATA_DIR})
target_compile_definitions(peelrun-launcher-installed PRIVATE
    PEELRUN_GAME_FROM_LAUNCHER="${PEELRUN_GAME_FROM_LAUNCHER}"
    PEELRUN_DATA_FROM_LAUNCHER="${PEELRUN_DATA_FROM_LAUNCHER}")
# The editor plays a campaign through the launcher (F8): beside it in the build tree, by this path
# from where it is installed.
file(RELATIVE_PATH PEELRUN_LAUNCHER_FROM_EDITOR /prefix/${PEELRUN_LIB_DIR}
     /prefix/${PEELRUN_GAMES_DIR}/peelrun)
if(TARGET peelrun-edit)
    target_compile_definitions(peelrun-edit PRIVATE
        PEELRUN_LAUNCHER_FROM_EDITOR="${PEELRUN_LAUNCHER_FROM_EDITOR}")
endif()

# The editor's launcher is made from dist/peelrun.in when it is installed, with the prefix that
# `cmake --install` installs to (so `--prefix` is honoured); DESTDIR goes in front of where it is
# written, never into what it names.
function(peelrun_install_launcher name program)
    set(made ${CMAKE_BINARY_DIR}/launchers/${name})
    install(CODE "
        set(PEELRUN_NAME ${name})
        set(PEELRUN_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${PEELRUN_LIB_DIR}/${program}\")
        set(PEELRUN_MEDIA \"\${CMAKE_INSTALL_PREFIX}/${PEELRUN_DATA_DIR}/media\")
        configure_file(\"${DIST_DIR}/peelrun.in\" \"${made}\" @ONLY)
        file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${PEELRUN_GAMES_DIR}\" TYPE PROGRAM
             FILES \"${made}\")")
endfunction()

install(TARGETS peelrun DESTINATION ${PEELRUN_LIB_DIR})
install(PROGRAMS $<TARGET_FILE:peelrun-launcher-installed> DESTINATION ${PEELRUN_GAMES_DIR}
        RENAME peelrun)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/media/ DESTINATION ${PEELRUN_DATA_DIR}/media
        FILES_MATCHING PATTERN "*.tga" PATTERN "*.wav" PATTERN "*.lvl" PATTERN "*.inf")
# A campaign's folder travels as the launcher packs it: campaign.txt and the data files only.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/campaigns/ DESTINATION ${PEELRUN_DATA_DIR}/campaigns
        FILES_MATCHING PATTERN "campaign.txt" PATTERN "*.tga" PATTERN "*.wav" PATTERN "*.lvl"
        PATTERN "*.inf")

set(MAN_PAGES ${DIST_DIR}/peelrun.6 ${DIST_DIR}/peelrun-lvlcheck.6)
if(TARGET peelrun-edit)
    install(TARGETS peelrun-edit DESTINATION ${PEELRUN_LIB_DIR})
    peelrun_install_launcher(peelrun-edit peelrun-edit)
    list(APPEND MAN_PAGES ${DIST_DIR}/peelrun-edit.6)
endif()
install(PROGRAMS $<TARGET_FILE:lvlcheck> DESTINATION ${PEELRUN_GAMES_DIR} RENAME peelrun-lvlcheck)
install(FILES ${MAN_PAGES} DESTINATION share/man/man6)

# The desktop entry has an action for each shipped campaign, made from the folders in campaigns/
# when CMake runs: its name is the campaign's title, and it plays the campaign by its name.
file(GLOB PEELRUN_CAMPAIGN_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/campaigns/*/campaign.txt)
set(PEELRUN_DESKTOP_ACTION_IDS "")
set(PEELRUN_DESKTOP_ACTIONS "")
foreach(text ${PEELRUN_CAMPAIGN_TEXTS})
    get_filename_component(folder ${text} DIRECTORY)
    get_filename_component(campaign ${folder} NAME)
    # A campaign name as the launcher takes it; an action's id allows letters, digits and '-'.
    if(NOT campaign MATCHES "^[A-Za-z0-9][A-Za-z0-9._-]*$")
        message(FATAL_ERROR "campaigns/${campaign} is no campaign name: letters, digits, '.', "
                            "'_' and '-', beginning with a letter or a digit")
    endif()
    string(REGEX REPLACE "[._]" "-" id "campaign-${campaign}")
    if(PEELRUN_DESKTOP_ACTION_IDS MATCHES "(^|;)${id};")
        message(FATAL_ERROR "campaigns/${campaign}: another campaign's action is ${id} too")
    endif()
    file(STRINGS ${text} title REGEX "^title:")
    string(REGEX REPLACE "^title:[ ]*" "" title "${title}")
    string(STRIP "${title}" title)
    if(title STREQUAL "")
        message(FATAL_ERROR "${text} has no title line")
    endif()
    # The desktop entry format escapes a backslash as two.
    string(REPLACE "\\" "\\\\" title "${title}")
    string(APPEND PEELRUN_DESKTOP_ACTION_IDS "${id};")
    string(APPEND PEELRUN_DESKTOP_ACTIONS
           "\n[Desktop Action ${id}]\nName=${title}\nExec=peelrun --campaign ${campaign}\n")
endforeach()
configure_file(${DIST_DIR}/${PEELRUN_APP_ID}.desktop.in
               ${CMAKE_BINARY_DIR}/dist/${PEELRUN_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PEELRUN_APP_ID}.desktop DESTINATION share/applications)
foreach(size 32 64 128)
    install(FILES ${DIST_DIR}/icons/peelrun-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME peelrun.png)
endforeach()
# The metainfo's release takes the project's version.
configure_file(${DIST_DIR}/${PEELRUN_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${PEELRUN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PEELRUN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
