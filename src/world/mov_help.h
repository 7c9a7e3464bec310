#ifndef WORLD_MOV_HELP_H
#define WORLD_MOV_HELP_H

#include "core/tiles.h"

// How the tile codes are classified, and the arithmetic that every moving thing shares.

// A 3 x 3 neighbourhood of tile codes, env[column][row]: column 0/1/2 = left/own/right,
// row 0/1/2 = above/own/below.
typedef char Env[3][3];

bool is_air(char code);
bool is_solid(char code);

// Two positions meet when they are at most 26 pixels apart on each axis.
bool touching(int x1, int y1, int x2, int y2);

// Top pixel row of the cell that holds y, and y's offset within it (division truncates).
int row_top(int y);
int vertical_offset(int y);
// Left pixel column of the cell that holds x, and x's offset within it.
int column_start(int x);
int horizontal_offset(int x);

// The fastest fall: a step of 32 pixels can cross at most one cell boundary, so a landing that
// looks only at the cell below can never be skipped.
const int MAX_FALL_SPEED = 32;

// y moves by vel_y (positive is up), then gravity takes 2 off vel_y, never below -32.
void gravity_step(int &y, int &vel_y);

// One rising step (vel_y > 0). When the way up is closed and the step would leave the cell, the
// head bumps: y ends at row top + 14 with vel_y 0.
void rise_step(int &y, int &vel_y, bool open_above);

// One falling step (vel_y <= 0). When the way down is closed and the step would leave the cell,
// the mover lands on the centre of its cell instead and the result is true; vel_y is the
// caller's business then.
bool fall_step(int &y, int &vel_y, bool open_below);

#endif
