#include "actors/e_plant.h"

#include <cstdlib>

#include "actors/player.h"
#include "world/mov_help.h"

namespace {
const int PLANT_SPEED = 5;
const int PLANT_JUMP = 0;
const char PLANT_IMG = '3';
// How far a plant looks for a player along its row, in pixels.
const int PLANT_REACH = 500;
}  // namespace

Plant::Plant() : Enemy(PLANT_SPEED, PLANT_JUMP, PLANT_IMG) {}

// The horizontally nearest player less than a cell above or below; a tie keeps player 0.
const Player *Plant::choose_target(const Player *players) const
{
    const Player *target = nullptr;
    int best = 60000;
    for (int p = 0; p < 2; ++p) {
        const int dx = std::abs(players[p].get_x() - x);
        if (std::abs(players[p].get_y() - y) < 32 && dx < best) {
            best = dx;
            target = &players[p];
        }
    }
    return best <= PLANT_REACH ? target : nullptr;
}

int Plant::update(char (*env)[3], const Player *players)
{
    const Player *target = choose_target(players);
    if (target == nullptr) {
        return 0;
    }

    // A plant never walks into a cell that is not air, nor over one that is; it keeps facing the
    // target all the same.
    state = target->get_x() - x < 0 ? STATE_LEFT : STATE_RIGHT;
    if (state == STATE_LEFT) {
        if (is_air(env[0][1]) && !is_air(env[0][2])) {
            x -= speed;
        }
    } else if (is_air(env[2][1]) && !is_air(env[2][2])) {
        x += speed;
    }
    return 0;
}

void Plant::bananize() {}
