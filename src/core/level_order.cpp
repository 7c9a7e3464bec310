#include "core/level_order.h"

const char *const LEVEL_FILES[LEVEL_COUNT] = {
    "media/grass01.lvl",
    "media/grass02.lvl",
    "media/grass03.lvl",
    "media/congrats.lvl",
};

std::string level_name(int index)
{
    // The index is not checked and must be below LEVEL_COUNT. In "media/grass01.lvl", start is 6
    // and the dot is at 13, giving 7 characters.
    const std::string file = LEVEL_FILES[index];
    const std::string::size_type start = file.rfind('/') + 1;
    return file.substr(start, file.rfind('.') - start);
}
