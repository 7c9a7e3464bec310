/*
 * Moves one player by a frame at a time and keeps its stun and its borrowed enemy look. A frame
 * settles the vertical step first, then sideways movement, which a running stun suppresses. The
 * cells in env around the player decide landing, walls and ledges. The in_air flag carries a jump
 * or a fall from one frame to the next.
 */
#include "actors/player.h"

#include "world/mov_help.h"

namespace {
const int PLAYER_SPEED = 10;
const int PLAYER_JUMP = 15;
}  // namespace

Player::Player() : Player(Clock()) {}

Player::Player(const Clock &clock)
{
    reset(clock);
}

void Player::reset(const Clock &clock)
{
    img = IMG_PLAYER;
    banana_count = 0;
    base_speed = PLAYER_SPEED;
    speed = PLAYER_SPEED;
    base_jump = PLAYER_JUMP;
    jump = PLAYER_JUMP;
    bananized = false;
    vel_y = 0;
    in_air = false;
    last_throw = clock.now();
}

// A jump takes its whole frame, so sideways input counts again from the next one. A stunned player
// still rises and falls, because the stun is looked at only after the vertical step.
int Player::update(char (*env)[3], int input, const Clock &clock)
{
    const char above = env[1][0];
    const char below = env[1][2];

    if (in_air) {
        if (vel_y > 0) {
            rise_step(y, vel_y, is_air(above));
        } else if (fall_step(y, vel_y, is_air(below))) {
            in_air = false;
            vel_y = 0;
            if (below == TILE_WATER_TOP || below == TILE_OUTSIDE) {
                alive = false;
                return -1;
            }
        }
    } else if (!bananized) {
        if ((input & INPUT_JUMP) && is_air(above)) {
            in_air = true;
            vel_y = jump;
            return SND_JUMP;
        }
        return move_sideways(env, input);
    }

    if (bananized) {
        // The end tick itself still counts as stunned: a stun begun at tick 100 lasts through 400
        // and ends at 401.
        if (bananized_until >= clock.now()) {
            return 0;
        }
        bananized = false;
    }
    return move_sideways(env, input);
}

// Walls are not mirror images: a solid cell on the left stops the player at offset 16 of its
// cell, one on the right at offset 15.
int Player::move_sideways(char (*env)[3], int input)
{
    const char left = env[0][1];
    const char right = env[2][1];
    const char below_left = env[0][2];
    const char below_right = env[2][2];

    if (input & INPUT_LEFT) {
        // At speed 10, offset 25 would reach 15, so x snaps to 16; from offset 26 the full step
        // lands on 16.
        if (is_solid(left) && horizontal_offset(x) - speed <= 15) {
            x = column_start(x) + 16;
            return 0;
        }
        if (is_air(below_left)) {
            // On the ground vel_y is 0, so the next update takes the falling branch.
            in_air = true;
        }
        x -= speed;
    }
    if (input & INPUT_RIGHT) {
        if (is_solid(right) && horizontal_offset(x) + speed > 16) {
            x = column_start(x) + 15;
            return 0;
        }
        if (is_air(below_right)) {
            in_air = true;
        }
        x += speed;
    }
    return 0;
}

void Player::bananize(const Clock &clock)
{
    bananized = true;
    bananized_until = clock.now() + STUN_TICKS;
}

// The base values stay untouched, which is what lets cure_schizo undo this.
void Player::schizo(int new_speed, int new_jump, char new_img)
{
    speed = new_speed;
    jump = new_jump;
    img = new_img;
}

void Player::cure_schizo()
{
    img = IMG_PLAYER;
    speed = base_speed;
    jump = base_jump;
}
