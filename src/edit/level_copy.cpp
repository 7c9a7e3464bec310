#include "edit/level_copy.h"

#include <stdlib.h>

#include <filesystem>

#include "edit/level_edit.h"
#include "world/level.h"

ScratchDir::ScratchDir()
{
    std::error_code ignored;
    std::string pattern = std::filesystem::temp_directory_path(ignored).string();
    pattern += "/peelrun-edit-XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr) {
        path_ = pattern;
    }
}

ScratchDir::~ScratchDir()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

bool load_edited_level(const LevelEdit &edit, Level &level, std::string &error)
{
    ScratchDir scratch;
    if (scratch.path().empty()) {
        error = "cannot make a temporary directory for a copy of the level";
        return false;
    }
    const std::string copy = scratch.path() + "/level.lvl";
    if (!edit.write_copy_as_played(copy, error)) {
        return false;
    }
    level.load_level(copy.c_str());
    return true;
}
