#ifndef EDIT_MAP_VIEW_H
#define EDIT_MAP_VIEW_H

struct BITMAP;
class Level;
class LevelEdit;

// The map of the level being edited, drawn as Level::draw draws the level once the game has
// loaded it with the level's marker set (LevelEdit::marker_set): the tiles of the visible
// columns, each row to its own end, and every listed marker as what the loader makes of it, the
// tile it leaves with the sprite of what it places drawn over it (the bananas, then the enemies,
// then player 0 on the start it is put on, as the game orders them). A marker that the set does
// not list stays in the map as the game leaves it: its own tile, or nothing.
//
// The images come from a Level's own store and tile_image table, so they are the game's.
//
// Draws into the area of width pixels from the left edge and the map's height from the top,
// with the map scrolled left by scroll pixels; clears that area first and draws nothing outside
// it.
void draw_map(BITMAP *buffer, const Level &media, const LevelEdit &edit, int scroll, int width);

// The code whose tile the map shows for a cell: a marker shows the tile it leaves behind.
char tile_shown(char code);

// Whether the map draws a tile for a cell of this code: markers and the codes with a tile image
// do, any other character leaves its cell cleared.
bool shows_tile(char code);

// The sprite code drawn over a cell, or 0 for none: a marker's thing, the player on a start.
char sprite_shown(char code);

#endif
