#include "launcher/installation.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

// Built twice: with PEELRUN_SOURCE_DIR for the build tree's launcher, and with
// PEELRUN_GAME_FROM_LAUNCHER and PEELRUN_DATA_FROM_LAUNCHER, the install directories relative to
// the launcher's, for the installed one, which never names the source tree.
#if !defined(PEELRUN_SOURCE_DIR) && \
    !(defined(PEELRUN_GAME_FROM_LAUNCHER) && defined(PEELRUN_DATA_FROM_LAUNCHER))
#error "the launcher is built for the build tree or for an installation"
#endif

namespace {

// The folder of the running program, with every link in it resolved.
std::string program_dir(std::string &error)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        error = std::string("cannot tell where the launcher is: ") + strerror(errno);
        return "";
    }
    path[length] = '\0';
    return std::filesystem::path(path).parent_path().string();
}

std::string normal(const std::filesystem::path &path)
{
    return path.lexically_normal().string();
}

}  // namespace

Installation find_installation(std::string &error)
{
    const std::filesystem::path here = program_dir(error);
    if (here.empty()) {
        return {};
    }
#ifdef PEELRUN_SOURCE_DIR
    const std::filesystem::path data = PEELRUN_SOURCE_DIR;
    return {normal(here / "peelrun"), normal(data / "media"), normal(data / "campaigns")};
#else
    const std::filesystem::path data = here / PEELRUN_DATA_FROM_LAUNCHER;
    return {normal(here / PEELRUN_GAME_FROM_LAUNCHER), normal(data / "media"),
            normal(data / "campaigns")};
#endif
}
