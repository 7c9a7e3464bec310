/*
 * Runs a bouncer by its state: update starts a jump when a player is above, and otherwise hands
 * over to patrol or jump_step. bananize only sets a flag, on which patrol later returns -1 at a
 * solid cell or which it clears at another turn.
 */
#include "actors/e_bounce.h"

#include "actors/player.h"
#include "world/mov_help.h"

namespace {
const int BOUNCER_SPEED = 10;
const int BOUNCER_JUMP = 10;
const char BOUNCER_IMG = '1';
}  // namespace

Bouncer::Bouncer() : Enemy(BOUNCER_SPEED, BOUNCER_JUMP, BOUNCER_IMG) {}

int Bouncer::update(char (*env)[3], const Player *players)
{
    if (!bananized && state != STATE_JUMP && player_above(players)) {
        state = STATE_JUMP;
        vel_y = jump;
        return SND_JUMP;
    }

    const char left = env[0][1];
    const char right = env[2][1];
    switch (state) {
    case STATE_LEFT:
        // Needs ground top under the next cell too, so a bouncer turns back at a ledge.
        return patrol(is_air(left) && env[0][2] == TILE_GROUND_TOP, left);
    case STATE_RIGHT:
        return patrol(is_air(right) && env[2][2] == TILE_GROUND_TOP, right);
    case STATE_JUMP:
        return jump_step(env);
    default:
        return 0;
    }
}

// A bananized bouncer finishes its jump still bananized.
int Bouncer::jump_step(char (*env)[3])
{
    if (vel_y > 0) {
        rise_step(y, vel_y, is_air(env[1][0]));
    } else if (fall_step(y, vel_y, is_air(env[1][2]))) {
        // Landing resumes to the right, even after walking left before the jump.
        state = STATE_RIGHT;
    }
    return 0;
}

void Bouncer::bananize()
{
    bananized = true;
}
