# medialist prints the media table.
target_link_libraries(${name} PRIVATE peelrun_media)
