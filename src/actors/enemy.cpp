#include "actors/enemy.h"

#include <cstdlib>

#include "actors/player.h"
#include "world/mov_help.h"

Enemy::Enemy(int kind_speed, int kind_jump, char kind_img)
    : speed(kind_speed), jump(kind_jump), state(STATE_LEFT), img(kind_img)
{
}

bool Enemy::player_above(const Player *players) const
{
    for (int p = 0; p < 2; ++p) {
        if (players[p].get_y() < y && std::abs(players[p].get_x() - x) < 32) {
            return true;
        }
    }
    return false;
}

int Enemy::patrol(bool can_move, char ahead)
{
    const bool left = state == STATE_LEFT;
    if (can_move) {
        x += left ? -speed : speed;
        return 0;
    }
    if (bananized && is_solid(ahead)) {
        return -1;
    }
    bananized = false;
    state = left ? STATE_RIGHT : STATE_LEFT;
    return 0;
}
