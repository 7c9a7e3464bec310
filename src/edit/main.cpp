// peelrun-edit, the level editor: opens a level file (media/grass01.lvl without an argument) in
// a window of its own, on the game's own code, media and rules.
#include <allegro.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/level_check.h"
#include "core/ticks.h"
#include "edit/editor_app.h"
#include "shell/start_failure.h"

// The editor's own tick counter, which its play-tests run on as the game runs on its own.
volatile int ticks = 0;

void ticker()
{
    ticks = ticks + 1;
}
END_OF_FUNCTION(ticker)

namespace {

const char DEFAULT_LEVEL[] = "media/grass01.lvl";

const char USAGE[] =
    "usage: peelrun-edit [FILE.lvl]\n"
    "       peelrun-edit --help\n"
    "\n"
    "Opens a level file and its companion (the same path with \"inf\" for its last three\n"
    "characters) in the level editor; a file that does not exist yet starts a new level of 15\n"
    "rows by 100 columns, saved under that name. Without a file, media/grass01.lvl. Run it\n"
    "where the game's media/ folder is, as the game.\n"
    "\n"
    "The editor shows its keys at the bottom of its window: the palette's keys pick a brush,\n"
    "the left button paints, the right one paints air, the middle one (or Alt and the left)\n"
    "picks a cell's code; Ctrl+S saves, Ctrl+Z and Ctrl+Y undo and redo, F5 and F6 play the\n"
    "level, F7 asks the solver whether it can be finished, Escape quits.\n";

int fail(const std::string &why)
{
    fprintf(stderr, "peelrun-edit: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string path = DEFAULT_LEVEL;
    if (argc > 2) {
        fprintf(stderr, "peelrun-edit: one level file at most\n%s", USAGE);
        return 2;
    }
    if (argc == 2) {
        if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
            printf("%s", USAGE);
            return 0;
        }
        if (argv[1][0] == '-') {
            fprintf(stderr, "peelrun-edit: unknown option %s\n%s", argv[1], USAGE);
            return 2;
        }
        path = argv[1];
    }
    if (level_check::companion_path(path) == path) {
        return fail(path + " would be its own companion file: a level file ends in .lvl");
    }

    // A file size limit then fails a save with a message instead of ending the editor.
    signal(SIGXFSZ, SIG_IGN);
    if (allegro_init() != 0) {
        return fail("cannot start Allegro: " + start_failure_cause());
    }
    if (install_timer() != 0 || install_keyboard() != 0) {
        return fail(std::string("cannot start the timer or the keyboard: ") + allegro_error);
    }
    if (install_mouse() < 0) {
        return fail("no mouse: the editor paints with the mouse");
    }
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
        return fail(std::string("cannot open an 800 x 600 window at 24 bits: ") + allegro_error);
    }
    set_window_title(("Peel Run level editor: " + path).c_str());
    enable_hardware_cursor();
    select_mouse_cursor(MOUSE_CURSOR_ARROW);
    show_mouse(screen);
    // Play-tests have the game's sounds when there is a sound device.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);

    const int status = run_editor(path);
    show_mouse(nullptr);
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    return status;
}
END_OF_MAIN()
