#include "actors/e_ufo.h"

#include "world/mov_help.h"

namespace {
const int UFO_SPEED = 15;
const int UFO_JUMP = 25;
const char UFO_IMG = '2';
}  // namespace

Ufo::Ufo() : Enemy(UFO_SPEED, UFO_JUMP, UFO_IMG) {}

// Either half of the way being open is enough: a ufo crosses gaps, and it also passes into a
// cell that is not air when there is ground top under that cell.
int Ufo::update(char (*env)[3], const Player *)
{
    const char left = env[0][1];
    const char right = env[2][1];
    switch (state) {
    case STATE_LEFT:
        return patrol(is_air(left) || env[0][2] == TILE_GROUND_TOP, left);
    case STATE_RIGHT:
        return patrol(is_air(right) || env[2][2] == TILE_GROUND_TOP, right);
    default:
        return 0;
    }
}

void Ufo::bananize()
{
    bananized = true;
}
