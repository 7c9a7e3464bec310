/*
 * Works out the player's directory from environment variables alone, without touching the disk;
 * error is written only when no directory can be given.
 */
#include "campaign/places.h"

#include <cstdlib>

std::string player_dir_from_environment(std::string &error)
{
    const char *data_home = getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') {
        return std::string(data_home) + "/peelrun";
    }
    const char *home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        error = "neither XDG_DATA_HOME nor HOME is set: no place for your directory";
        return "";
    }
    return std::string(home) + "/.local/share/peelrun";
}
