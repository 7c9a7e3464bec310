// peelrun-edit, the level editor: opens a level file (media/grass01.lvl without an argument), or
// the levels of one of the player's campaigns, in a window of its own, on the game's own code,
// media and rules.
#include <allegro.h>
#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "analysis/level_check.h"
#include "core/ticks.h"
#include "edit/edited_campaign.h"
#include "edit/editor_app.h"
#include "edit/level_edit.h"
#include "shell/shutdown.h"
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
    "       peelrun-edit --campaign NAME\n"
    "       peelrun-edit --help\n"
    "\n"
    "Opens a level file and its companion (the same path with \"inf\" for its last three\n"
    "characters) in the level editor; a file that does not exist yet starts a new level of 15\n"
    "rows by 100 columns, saved under that name, and one that cannot be read is not opened.\n"
    "Without a file, media/grass01.lvl. Run it where the game's media/ folder is, as the game.\n"
    "\n"
    "Stopped by a signal or by the loss of its X server, the editor keeps unsaved work in\n"
    "FILE.recover.lvl and its companion, and offers it the next time FILE.lvl is opened.\n"
    "\n"
    "--campaign NAME edits your campaign NAME, in $XDG_DATA_HOME/peelrun/campaigns/NAME\n"
    "(~/.local/share/peelrun/campaigns/NAME by default), made with a campaign.txt on the first\n"
    "save if it is not there yet. Ctrl+Page Up and Ctrl+Page Down step between its four levels; a\n"
    "level it does not bring opens as a copy of the shipped one, saved into the campaign on the\n"
    "first save. F8 saves and plays the campaign in the game, through the launcher.\n"
    "\n"
    "The editor shows its keys at the bottom of its window: the palette's keys pick a brush,\n"
    "the left button paints, the right one paints air, the middle one (or Alt and the left)\n"
    "picks a cell's code; Ctrl+S saves, Ctrl+Z and Ctrl+Y undo and redo, F5 and F6 play the\n"
    "level, F7 asks the solver whether it can be finished, Escape quits. Ctrl+O opens another\n"
    "level, Ctrl+Shift+S saves under another name, and F1 lists every key.\n";

int fail(const std::string &why)
{
    fprintf(stderr, "peelrun-edit: %s\n", why.c_str());
    return 1;
}

int usage_error(const std::string &why)
{
    fprintf(stderr, "peelrun-edit: %s\n%s", why.c_str(), USAGE);
    return 2;
}

// The launcher that F8 plays a campaign through: beside the editor in the build tree
// (build/peelrun-launcher), or where the installation puts the launcher, found from the editor's
// own place so that neither names the prefix.
std::string find_launcher()
{
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        return "peelrun-launcher";
    }
    exe[length] = '\0';
    const std::filesystem::path here = std::filesystem::path(exe).parent_path();
    const std::filesystem::path beside = here / "peelrun-launcher";
#ifdef PEELRUN_LAUNCHER_FROM_EDITOR
    if (access(beside.c_str(), X_OK) != 0) {
        return (here / PEELRUN_LAUNCHER_FROM_EDITOR).lexically_normal().string();
    }
#endif
    return beside.string();
}

// Opens what the command line names: a level file, or the first level of a campaign.
int open_from_arguments(int argc, char **argv, LevelEdit &edit, EditedCampaign &campaign,
                        bool &with_campaign)
{
    std::string path = DEFAULT_LEVEL;
    with_campaign = argc == 3 && strcmp(argv[1], "--campaign") == 0;
    if (with_campaign) {
        std::string error;
        if (!campaign.choose(argv[2], error)) {
            return fail(error);
        }
        return campaign.open(edit, 0, error) ? 0 : fail(error);
    }
    if (argc > 2) {
        return usage_error("one level file at most");
    }
    if (argc == 2) {
        if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
            printf("%s", USAGE);
            exit(0);
        }
        if (argv[1][0] == '-') {
            return usage_error(std::string(argv[1]) == "--campaign"
                                   ? "--campaign wants the name of a campaign"
                                   : std::string("unknown option ") + argv[1]);
        }
        path = argv[1];
    }
    if (level_check::companion_path(path) == path) {
        return fail(path + " would be its own companion file: a level file ends in .lvl");
    }
    // Only a file that does not exist starts a new level: what cannot be read is not replaced.
    return edit.open(path) ? 0 : fail(edit.unreadable());
}

}  // namespace

int main(int argc, char **argv)
{
    LevelEdit edit;
    EditedCampaign campaign;
    bool with_campaign = false;
    if (const int status = open_from_arguments(argc, argv, edit, campaign, with_campaign)) {
        return status;
    }

    // A file size limit then fails a save with a message instead of ending the editor.
    signal(SIGXFSZ, SIG_IGN);
    hold_stop_signals();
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
    set_window_title(window_title(edit.path()).c_str());
    enable_hardware_cursor();
    select_mouse_cursor(MOUSE_CURSOR_ARROW);
    show_mouse(screen);
    // Play-tests have the game's sounds when there is a sound device.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);

    const int status =
        run_editor(edit, with_campaign ? &campaign : nullptr, with_campaign ? find_launcher() : "");
    show_mouse(nullptr);
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    return status;
}
END_OF_MAIN()
