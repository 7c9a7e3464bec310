#ifndef ACTORS_ENEMY_H
#define ACTORS_ENEMY_H

#include <cstddef>

class Player;

// Movement states of an enemy.
const int STATE_JUMP = 1;
const int STATE_LEFT = 4;
const int STATE_RIGHT = 8;

// The base of the four enemy kinds. The level owns every enemy, reads img directly for drawing
// and for handing an enemy's look to a player.
class Enemy {
public:
    virtual ~Enemy() = default;

    // A wide level creates enemies by the ten thousand and deletes them all at the next load:
    // each new enemy takes the memory of one deleted before, without a trip to the allocator.
    static void *operator new(std::size_t size);
    static void operator delete(void *memory, std::size_t size);

    // Called by the level once per frame, after it has filled env around the enemy. players are
    // the level's two player records, index 0 and 1, read only for their positions. Returns -1
    // when the enemy has died (the level removes it), a sound code for the level to play (the
    // enemy then kills nobody in this frame), or 0 (the level kills every living player that
    // touches it).
    virtual int update(char (*env)[3], const Player *players) = 0;

    // Called by the level when the enemy touches a banana trap; the trap is used up whatever
    // the kind does.
    virtual void bananize() = 0;

    void set_position(int new_x, int new_y)
    {
        x = new_x;
        y = new_y;
    }
    int get_x() const { return x; }
    int get_y() const { return y; }
    int get_speed() const { return speed; }
    int get_jump() const { return jump; }

    int x = 0;
    int y = 0;
    int speed = 0;
    int jump = 0;
    int vel_y = 0;  // positive is up
    bool bananized = false;
    int state = STATE_LEFT;
    char img = 0;

protected:
    Enemy(int kind_speed, int kind_jump, char kind_img);

    // The first player, 0 before 1, that is strictly higher than the enemy and less than 32
    // pixels to either side of it.
    bool player_above(const Player *players) const;

    // One patrol step in the current direction (STATE_LEFT or STATE_RIGHT): move on when the
    // way is open; die when bananized and stopped by a solid cell; otherwise recover and turn.
    int patrol(bool can_move, char ahead);
};

#endif
