#ifndef EDIT_EDITOR_APP_H
#define EDIT_EDITOR_APP_H

#include <string>

class EditedCampaign;
class LevelEdit;

// The editor's program once Allegro runs with its 800 x 600 window, the keyboard and the mouse:
// loads the game's media from media/ in the working directory, and runs the editor on the level
// opened until it quits. A stop signal or a lost X server ends it too, after writing the
// recovery copy of unsaved work (LevelEdit::recovery_path) and saying where on stderr. Returns
// the exit status: 128 and the signal's number after a stop signal. With a campaign, the editor
// works on its levels, and F8 plays it in the game through the launcher given.
int run_editor(LevelEdit &edit, EditedCampaign *campaign = nullptr,
               const std::string &launcher = "");

// The window's title while the level file at path is edited.
std::string window_title(const std::string &path);

// Saves what the screen shows as editor.tga in the working directory, through a temporary file;
// false, with the reason, when it cannot.
bool save_editor_screenshot(std::string &error);

#endif
