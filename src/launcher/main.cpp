// The launcher: starts the game on a campaign, and lists, packs and installs campaigns. The game
// binary itself takes no arguments and reads media/ under its working directory; the launcher
// gives it a working directory whose media/ is the campaign's. Installed as peelrun, in the build
// tree as peelrun-launcher.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "campaign/places.h"
#include "core/ticks.h"
#include "launcher/campaign_archive.h"
#include "launcher/commands.h"

// The program's tick counter, which the level code below the checks reads and nothing here
// advances: the launcher never plays a frame.
volatile int ticks = 0;

// Built twice: with PEELRUN_SOURCE_DIR for the build tree's launcher, and with
// PEELRUN_GAME_FROM_LAUNCHER and PEELRUN_DATA_FROM_LAUNCHER, the install directories relative to
// the launcher's, for the installed one, which never names the source tree.
#if !defined(PEELRUN_SOURCE_DIR) && \
    !(defined(PEELRUN_GAME_FROM_LAUNCHER) && defined(PEELRUN_DATA_FROM_LAUNCHER))
#error "the launcher is built for the build tree or for an installation"
#endif

namespace {

// The folder of the running program, with every link in it resolved.
std::filesystem::path program_dir(std::string &error)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        error = std::string("cannot tell where the launcher is: ") + strerror(errno);
        return "";
    }
    path[length] = '\0';
    return std::filesystem::path(path).parent_path();
}

std::string normal(const std::filesystem::path &path)
{
    return path.lexically_normal().string();
}

// The game binary and the shipped data, found from where the launcher is: the installed one
// (<prefix>/games/peelrun) by the relative paths between the install directories, the build
// tree's (build/peelrun-launcher) beside it and in the source tree it was built from.
bool find_installation(Launcher &launcher, std::string &error)
{
    const std::filesystem::path here = program_dir(error);
    if (here.empty()) {
        return false;
    }
#ifdef PEELRUN_SOURCE_DIR
    const std::filesystem::path data = PEELRUN_SOURCE_DIR;
    launcher.game = normal(here / "peelrun");
#else
    const std::filesystem::path data = here / PEELRUN_DATA_FROM_LAUNCHER;
    launcher.game = normal(here / PEELRUN_GAME_FROM_LAUNCHER);
#endif
    launcher.places.shipped_media = normal(data / "media");
    launcher.places.shipped_campaigns = normal(data / "campaigns");
    return true;
}

const char USAGE[] =
    "usage: %1$s [--campaign NAME|DIR | --list | --pack NAME|DIR FILE.tar.gz |\n"
    "        --install FILE.tar.gz [--yes] | --help]\n"
    "\n"
    "  (no option)            play the default campaign, the shipped levels\n"
    "  --campaign NAME|DIR    play a campaign: yours or a shipped one by its name, or the\n"
    "                         folder DIR (a path with a '/' in it, as ./mine)\n"
    "  --list                 list the campaigns, yours first, one a line: NAME, TITLE,\n"
    "                         AUTHOR and FOLDER, separated by tabs\n"
    "  --pack NAME|DIR FILE.tar.gz\n"
    "                         write a campaign as one archive to share\n"
    "  --install FILE.tar.gz  install an archive among your campaigns; --yes replaces one\n"
    "                         of the same name without asking\n"
    "  --help                 show this\n"
    "\n"
    "A campaign is a folder with campaign.txt (lines 'title: ...', 'author: ...' and maybe\n"
    "'description: ...') and any of the game's data files by their names in media/ (levels\n"
    "grass01.lvl to congrats.lvl with their .inf companions, .tga images, .wav sounds). What it\n"
    "lacks comes from the shipped data. Yours are in %2$s/NAME,\n"
    "the shipped ones in %3$s/NAME.\n"
    "\n"
    "Before play, packing or installing, every level the campaign brings goes through the level\n"
    "checks and every image and sound through the media checks; each problem is printed as\n"
    "FILE:ROW:COL: ... or FILE: ..., and the launcher ends with status 2 without opening a\n"
    "window. The default campaign runs in %4$s, any other in\n"
    "%4$s/play/NAME, where F10 and X write screenshot.tga.\n"
    "\n"
    "--pack takes only campaign.txt and the data files. --install refuses an archive whole,\n"
    "with status 2 and nothing written, when it holds a link, a device or a FIFO, an absolute\n"
    "path or '..', more than one top folder, any other file, a file larger than the game reads,\n"
    "or more than %5$lld bytes in all; it asks before it replaces a campaign of yours, and\n"
    "without a terminal replaces one only with --yes.\n"
    "\n"
    "Exit status: the game's when it ran; 0 when done; 1 when it cannot do its work; 2 for a\n"
    "wrong command line or a campaign or archive with problems.\n";

void usage(FILE *to, const Launcher &launcher)
{
    fprintf(to, USAGE, launcher.program.c_str(), launcher.places.user_campaigns().c_str(),
            launcher.places.shipped_campaigns.c_str(), launcher.places.player_dir.c_str(),
            MAX_CAMPAIGN_BYTES);
}

int usage_error(const Launcher &launcher, const std::string &why)
{
    fprintf(stderr, "%s: %s (%s --help tells more)\n", launcher.program.c_str(), why.c_str(),
            launcher.program.c_str());
    return 2;
}

// dir_error tells why the environment gives no player's directory, when it gives none.
int run(const std::vector<std::string> &args, Launcher &launcher, const std::string &dir_error)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        usage(stdout, launcher);
        return 0;
    }
    if (launcher.places.player_dir.empty()) {
        fprintf(stderr, "%s: %s\n", launcher.program.c_str(), dir_error.c_str());
        return 1;
    }
    if (args.empty()) {
        return start_default(launcher);
    }
    const std::string &option = args[0];
    if (option == "--campaign" && args.size() == 2) {
        return play_campaign(launcher, args[1]);
    }
    if (option == "--list" && args.size() == 1) {
        return list_campaigns(launcher);
    }
    if (option == "--pack" && args.size() == 3) {
        return pack(launcher, args[1], args[2]);
    }
    if (option == "--install" && args.size() == 2) {
        return install(launcher, args[1], false);
    }
    if (option == "--install" && args.size() == 3 && (args[1] == "--yes" || args[2] == "--yes")) {
        return install(launcher, args[1] == "--yes" ? args[2] : args[1], true);
    }
    const bool known =
        option == "--campaign" || option == "--list" || option == "--pack" || option == "--install";
    return usage_error(
        launcher, known ? "wrong arguments for " + option : "unknown argument '" + option + "'");
}

}  // namespace

int main(int argc, char **argv)
{
    Launcher launcher;
    const char *slash = argc > 0 ? strrchr(argv[0], '/') : nullptr;
    launcher.program = slash ? slash + 1 : argc > 0 ? argv[0] : "peelrun";
    try {
        std::string error;
        if (!find_installation(launcher, error)) {
            fprintf(stderr, "%s: %s\n", launcher.program.c_str(), error.c_str());
            return 1;
        }
        launcher.places.player_dir = player_dir_from_environment(error);
        return run(std::vector<std::string>(argv + 1, argv + argc), launcher, error);
    } catch (const std::bad_alloc &) {
        fprintf(stderr, "%s: out of memory\n", launcher.program.c_str());
    } catch (const std::exception &error) {
        fprintf(stderr, "%s: %s\n", launcher.program.c_str(), error.what());
    }
    return 1;
}
