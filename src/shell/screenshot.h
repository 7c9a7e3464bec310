#ifndef SHELL_SCREENSHOT_H
#define SHELL_SCREENSHOT_H

#include <string>

// Saves what the screen shows as a TGA image at path, through a temporary file beside it renamed
// over it (whatever stands there but a directory is replaced; a link is not followed). False with
// "<path>: <reason>" in error.
bool save_screen(const std::string &path, std::string &error);

// Saves what the screen shows as "screenshot.tga" in the working directory, quietly: the game's
// screenshot, also taken by the key sampling during play.
void save_screenshot();

#endif
