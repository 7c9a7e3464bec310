/*
 * Moves a banana vertically by the cell below it, and marks its landing when fall_step returns
 * true.
 */
#include "actors/banana.h"

#include "world/mov_help.h"

int Banana::update(char (*env)[3])
{
    const char below = env[1][2];
    if (fall_step(y, vel_y, is_air(below))) {
        landed = true;
        vel_y = 0;
        return 1;
    }
    return 0;
}
