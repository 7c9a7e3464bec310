/*
 * Classifies tile codes and does the whole-pixel arithmetic of movement, with y growing downwards.
 * A blocked rise_step or fall_step first fixes y relative to the cell; free movement goes through
 * gravity_step.
 */
#include "world/mov_help.h"

bool is_air(char code)
{
    return code == TILE_AIR || code == TILE_EXIT || code == TILE_REVIVE;
}

bool is_solid(char code)
{
    return code == TILE_GROUND || code == TILE_GROUND_TOP || code == TILE_OUTSIDE;
}

bool touching(int x1, int y1, int x2, int y2)
{
    // One unsigned comparison per axis covers both bounds; the subtraction is done unsigned so
    // that positions far apart cannot overflow.
    const unsigned dx = static_cast<unsigned>(x1) - static_cast<unsigned>(x2) + 26u;
    // Adding 26 maps gaps of -26 to 26 onto 0 to 52; a gap of -27 wraps to a huge value and fails.
    const unsigned dy = static_cast<unsigned>(y1) - static_cast<unsigned>(y2) + 26u;
    return dx <= 52u && dy <= 52u;
}

int row_top(int y)
{
    return y / TILE_SIZE * TILE_SIZE;
}

int vertical_offset(int y)
{
    return y - row_top(y);
}

int column_start(int x)
{
    return x / TILE_SIZE * TILE_SIZE;
}

int horizontal_offset(int x)
{
    return x - column_start(x);
}

void gravity_step(int &y, int &vel_y)
{
    y -= vel_y;
    vel_y -= 2;
    if (vel_y < -MAX_FALL_SPEED) {
        vel_y = -MAX_FALL_SPEED;
    }
}

void rise_step(int &y, int &vel_y, bool open_above)
{
    if (!open_above && vertical_offset(y) - vel_y <= 15) {
        // These values allow for the gravity_step below, which turns offset 16 and speed 2 into 14
        // and 0.
        y = row_top(y) + 16;
        vel_y = 2;
    }
    gravity_step(y, vel_y);
}

bool fall_step(int &y, int &vel_y, bool open_below)
{
    // From offset 10, speed -4 reaches 14 and falls on; speed -6 reaches 16 and lands.
    if (!open_below && vertical_offset(y) - vel_y > 15) {
        y = row_top(y) + 16;
        return true;
    }
    gravity_step(y, vel_y);
    return false;
}
