#ifndef EDIT_LEVEL_SAVE_H
#define EDIT_LEVEL_SAVE_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"

// Saving a level file and its companion so that a save killed at any moment leaves a pair that
// loads as the old level or as the new one.
//
// Both files are written out as temporary files beside them first. The companion is renamed
// over the old one first with the markers of both the old and the new level listed: a marker
// listed that a level does not use changes nothing. Then the level is renamed, then the
// companion again with the new level's markers alone. (A companion that lists what is no
// marker, or misses a marker its level uses, makes the old pair itself one the game reads
// otherwise than meant; its save keeps the same order.)

// The steps of a save, in order: what is on disk after each is what a save killed right then
// leaves.
enum class SaveStep {
    TEMPORARIES_WRITTEN,
    COMPANION_WITH_BOTH,
    LEVEL_RENAMED,
    // When the new level lists every marker the old one did, the companion with both is already
    // the new one, and this step has nothing left to rename.
    COMPANION_RENAMED,
};

// Told of each step once it is done, for a test to look at the disk there.
using SaveWatcher = std::function<void(SaveStep)>;

struct LevelPair {
    std::string path;                     // the level file
    std::vector<std::string_view> level;  // its bytes
    std::string old_markers;              // the marker set on disk before the save
    std::string markers;                  // the new level's
    std::string companion_end;            // what follows the marker set in the companion
    // A level file the user edits is replaced through its links; the editor's own files (a
    // recovery copy) replace whatever stands at their names.
    PendingFile::Replaces replaces = PendingFile::DOCUMENT;
};

// Saves the pair as above, after removing the temporary files of earlier saves that were
// killed. Nothing is renamed unless both files are written. False with "<file>: <reason>" in
// error.
bool save_level_pair(const LevelPair &pair, std::string &error, const SaveWatcher &watch = {});

// The marker set listing both: the old one's characters, then the new one's that it lacks.
std::string markers_of_both(const std::string &old_markers, const std::string &markers);

// A level or companion file that is a symbolic link is written through only when its target is
// in the level's own folder: a pack of levels may hold a link to any file of the user's. False
// with why otherwise; true for a file that is no link.
bool writes_stay_in_folder(const std::string &level_path, const std::string &file,
                           std::string &why);

#endif
