/*
 * Replaces a level and its companion on disk through PendingFile objects, and tells whether a path
 * that is a link may be written through. save_level_pair writes up to three temporaries before it
 * commits the first, with markers_of_both supplying the list for the companion that goes in ahead
 * of the level. It does not call writes_stay_in_folder: a caller that wants that rule kept has to
 * ask first.
 */
#include "edit/level_save.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "world/level.h"

namespace {

// "a.lvl" gives ".", "media/a.lvl" gives "media" and "/a.lvl" gives "/", which substr alone would
// turn into an empty string.
std::string folder_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's path with every link in it followed; empty when it cannot be found.
std::string real_folder(const std::string &folder)
{
    char real[PATH_MAX];
    return realpath(folder.c_str(), real) ? std::string(real) : std::string();
}

// Where a link ends: the file it names at last, or, for a link that names nothing that exists,
// what it says, from its own folder.
std::string link_target(const std::string &link)
{
    char real[PATH_MAX];
    // realpath fails when the final target does not exist; the link's own text is then read
    // instead, one link deep.
    if (realpath(link.c_str(), real)) {
        return real;
    }
    char text[PATH_MAX];
    const ssize_t size = readlink(link.c_str(), text, sizeof text - 1);
    if (size < 0) {
        return std::string();
    }
    // readlink does not end the text with a null, so the length it returns sets the end.
    const std::string said(text, static_cast<size_t>(size));
    return said[0] == '/' ? said : folder_of(link) + "/" + said;
}

}  // namespace

std::string markers_of_both(const std::string &old_markers, const std::string &markers)
{
    // Old "SBx" and new "SBy" give "SBxy". A character repeated in the new list is added once.
    std::string both = old_markers;
    for (char c : markers) {
        if (both.find(c) == std::string::npos) {
            both += c;
        }
    }
    return both;
}

bool writes_stay_in_folder(const std::string &level_path, const std::string &file, std::string &why)
{
    struct stat info;
    // lstat looks at the link itself, where stat would follow it. A file that does not exist yet
    // passes too.
    if (lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return true;
    }
    const std::string target = link_target(file);
    const std::string folder = real_folder(folder_of(level_path));
    // Both folders are compared as resolved paths, so different spellings of one folder match. The
    // emptiness tests keep two folders that could not be resolved from comparing equal.
    if (!target.empty() && !folder.empty() && real_folder(folder_of(target)) == folder) {
        return true;
    }
    why = file + " is a link to " + (target.empty() ? std::string("nothing readable") : target) +
          ", outside the level's folder: the editor writes through a link only to a file in "
          "that folder";
    return false;
}

bool save_level_pair(const LevelPair &pair, std::string &error, const SaveWatcher &watch)
{
    const std::string companion_file = companion_path(pair.path);
    const bool with_companion = !companion_file.empty();
    const std::string both = markers_of_both(pair.old_markers, pair.markers);
    // Order counts as well: old "A" and new "AB" need one companion rename, but old "AB" and new
    // "BA" need two, since the joint list is "AB".
    const bool in_two_steps = both != pair.markers;
    const auto step = [&](SaveStep done) {
        if (watch) {
            watch(done);
        }
    };

    remove_stale_temporaries(pair.path);
    if (with_companion) {
        remove_stale_temporaries(companion_file);
    }
    PendingFile level(pair.replaces);
    PendingFile first_companion(pair.replaces);
    PendingFile last_companion(pair.replaces);
    // The chain stops at the first failure, so error describes that one and no commit has been
    // made.
    const bool written =
        level.write(pair.path, pair.level, error) &&
        (!with_companion ||
         (first_companion.write(companion_file, {both, pair.companion_end}, error) &&
          (!in_two_steps ||
           last_companion.write(companion_file, {pair.markers, pair.companion_end}, error))));
    if (!written) {
        return false;
    }
    step(SaveStep::TEMPORARIES_WRITTEN);
    if (with_companion) {
        if (!first_companion.commit(error)) {
            return false;
        }
    }
    step(SaveStep::COMPANION_WITH_BOTH);
    // If this fails, the old level stays beside a companion that lists its markers and the new
    // ones.
    if (!level.commit(error)) {
        return false;
    }
    step(SaveStep::LEVEL_RENAMED);
    // A failure here returns false although the new level is already in place; its companion still
    // lists both sets.
    if (with_companion && in_two_steps && !last_companion.commit(error)) {
        return false;
    }
    step(SaveStep::COMPANION_RENAMED);
    return true;
}
