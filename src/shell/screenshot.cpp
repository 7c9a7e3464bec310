#include "shell/screenshot.h"

#include <allegro.h>

#include <cstring>
#include <string>

#include "files/atomic_file.h"

// The screen is written beside its name and renamed over it, so that whatever stands at the name
// is replaced whole: a symbolic link there is replaced, never followed, and a failed save leaves
// the previous file as it was.
bool save_screen(const std::string &path, std::string &error)
{
    BITMAP *shown = create_sub_bitmap(screen, 0, 0, SCREEN_W, SCREEN_H);
    if (shown == nullptr) {
        error = path + ": the screen cannot be read";
        return false;
    }
    PALETTE palette;
    get_palette(palette);
    PendingFile file;
    bool saved = file.create(path, error);
    if (saved) {
        // save_bitmap's result misses a write that fails when the file is closed (a full disk);
        // the library's error number does not.
        *allegro_errno = 0;
        saved = save_bitmap(file.temporary().c_str(), shown, palette) == 0 && *allegro_errno == 0;
        if (!saved) {
            const int why = *allegro_errno;
            error = path + ": " + (why != 0 ? strerror(why) : "the image cannot be written");
        }
    }
    destroy_bitmap(shown);
    return saved && file.commit(error);
}

void save_screenshot()
{
    std::string ignored;
    save_screen("screenshot.tga", ignored);
}
