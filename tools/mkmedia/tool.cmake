# mkmedia writes the media files and draws their preview with the media store.
target_link_libraries(${name} PRIVATE peelrun_media)
