# tgaprobe reads images with the media checks.
target_link_libraries(${name} PRIVATE peelrun_media)
# tgaprobe grab reads the X screen through Xlib, which liballegro4-dev brings along.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(${name} PRIVATE PkgConfig::X11)
