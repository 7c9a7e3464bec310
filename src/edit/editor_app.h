#ifndef EDIT_EDITOR_APP_H
#define EDIT_EDITOR_APP_H

#include <string>

// The editor's program once Allegro runs with its 800 x 600 window, the keyboard and the mouse:
// opens the level, loads the game's media from media/ in the working directory, and runs the
// editor until it quits. Returns the exit status.
int run_editor(const std::string &path);

// The window's title while the level file at path is edited.
std::string window_title(const std::string &path);

// Saves what the screen shows as editor.tga in the working directory, through a temporary file;
// false, with the reason, when it cannot.
bool save_editor_screenshot(std::string &error);

#endif
