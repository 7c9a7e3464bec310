#ifndef CORE_LEVEL_ORDER_H
#define CORE_LEVEL_ORDER_H

#include <string>

// The level files of a game, in the order it plays them, relative to the working directory.
const int LEVEL_COUNT = 4;
extern const char *const LEVEL_FILES[LEVEL_COUNT];

// A level file's bare name, without its folder and its ".lvl": "grass01" for LEVEL_FILES[0].
std::string level_name(int index);

#endif
