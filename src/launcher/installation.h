#ifndef LAUNCHER_INSTALLATION_H
#define LAUNCHER_INSTALLATION_H

#include <string>

// What the launcher starts and where the shipped data is, found from where the launcher itself
// is. The installed launcher (<prefix>/games/peelrun) finds the game and the data by the
// relative paths between the install directories; the build tree's launcher
// (build/peelrun-launcher) finds the game beside it and the data in the source tree it was built
// from. Which of the two a program is, is decided when it is built (installation.cpp).
struct Installation {
    std::string game;  // the game binary
    std::string shipped_media;
    std::string shipped_campaigns;
};

// Empty fields, and the reason in error, when the launcher cannot tell where it is.
Installation find_installation(std::string &error);

#endif
