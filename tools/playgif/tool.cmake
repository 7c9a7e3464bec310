# playgif plays a recording on the game's level and writes its animation with giflib.
target_link_libraries(${name} PRIVATE peelrun_analysis)
find_package(GIF REQUIRED)
target_link_libraries(${name} PRIVATE GIF::GIF)
