#ifndef EDIT_LEVEL_COPY_H
#define EDIT_LEVEL_COPY_H

#include <string>

class Level;
class LevelEdit;

// A directory of the editor's own for the copies of the level it plays and searches, removed
// with everything in it when it goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    // Empty when no directory could be made.
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Loads the level as it is being edited into a Level through a copy of its files, so that the
// game's own loader places its markers, with the marker set the level has now. False, with the
// reason, when the copy cannot be made.
bool load_edited_level(const LevelEdit &edit, Level &level, std::string &error);

#endif
