# playgif writes its animation with giflib.
find_package(GIF REQUIRED)
target_link_libraries(${name} PRIVATE GIF::GIF)
