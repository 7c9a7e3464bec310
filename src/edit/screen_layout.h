#ifndef EDIT_SCREEN_LAYOUT_H
#define EDIT_SCREEN_LAYOUT_H

#include <cstddef>

#include "world/mov_help.h"

// The editor's window: the map at the top, the panel below it.
namespace layout {

const int WIDTH = 800;
const int HEIGHT = 600;
const int MAP_HEIGHT = 480;
// Whole columns in the map's 800 pixels.
const int VIEW_COLUMNS = WIDTH / TILE_SIZE;

}  // namespace layout

#endif
