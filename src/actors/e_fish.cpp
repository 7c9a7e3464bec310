#include "actors/e_fish.h"

#include "actors/player.h"
#include "world/mov_help.h"

namespace {
const int FISH_SPEED = 10;
const int FISH_JUMP = 20;
const char FISH_IMG = '4';
}  // namespace

Fish::Fish() : Enemy(FISH_SPEED, FISH_JUMP, FISH_IMG) {}

int Fish::update(char (*env)[3], const Player *players)
{
    if (bananized) {
        return -1;
    }
    if (state != STATE_JUMP) {
        if (!player_above(players)) {
            return 0;
        }
        state = STATE_JUMP;
        vel_y = jump;
        return SND_SPLASH;
    }

    // A leaping fish passes up through anything that is not solid, and on the way down through
    // everything but water and solid cells.
    if (vel_y > 0) {
        rise_step(y, vel_y, !is_solid(env[1][0]));
        return 0;
    }
    const char below = env[1][2];
    if (fall_step(y, vel_y, !(below == TILE_WATER || is_solid(below)))) {
        state = STATE_RIGHT;
        return SND_SPLASH;
    }
    return 0;
}

void Fish::bananize()
{
    bananized = true;
}
