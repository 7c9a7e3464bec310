#ifndef CORE_TILES_H
#define CORE_TILES_H

// The size of a cell, the height of every map, the tile codes and the sprite codes.

const int TILE_SIZE = 32;
const int MAP_ROWS = 15;

const char TILE_AIR = 'A';
const char TILE_EXIT = 'E';
const char TILE_REVIVE = 'M';
const char TILE_GROUND = 'L';
const char TILE_GROUND_TOP = 'T';
const char TILE_OUTSIDE = 'X';
const char TILE_WATER_TOP = 'V';
const char TILE_WATER = 'W';
const char TILE_START = 'S';

// Sprite codes: the images of things that are not tiles.
const char IMG_PLAYER = '0';
const char IMG_BANANA = 'B';
const char IMG_THROWN_BANANA = 'N';

#endif
