#ifndef ACTORS_PLAYER_H
#define ACTORS_PLAYER_H

#include "core/sounds.h"
#include "world/clock.h"

// Bits of a player's input word, built by the game loop from the keys.
const int INPUT_LEFT = 4;
const int INPUT_RIGHT = 8;
const int INPUT_JUMP = 0x10;
const int INPUT_FIRE = 0x20;

// How long a banana trap stuns a player, in ticks.
const int STUN_TICKS = 300;

// One of the two players. The level reads and writes alive, banana_count and last_throw
// directly; everything else goes through the methods. The methods that read the time read the
// clock they are given: the level gives its own, and without one they read the global ticks.
class Player {
public:
    Player();
    // A player whose last throw is now on the given clock.
    explicit Player(const Clock &clock);

    // Back to the player's own defaults; position, alive and the stun's end stay as they are.
    void reset(const Clock &clock = Clock());

    // One frame of movement with the player's input word. Returns -1 when the player died in
    // this call, SND_JUMP when a jump started, otherwise 0.
    int update(char (*env)[3], int input, const Clock &clock = Clock());

    void set_position(int new_x, int new_y)
    {
        x = new_x;
        y = new_y;
    }
    int get_x() const { return x; }
    int get_y() const { return y; }
    int bananas_left() const { return banana_count; }
    char get_img() const { return img; }

    // A banana trap stuns the player for three seconds from now.
    void bananize(const Clock &clock = Clock());
    // Takes over a killed enemy's speed, jump and look.
    void schizo(int new_speed, int new_jump, char new_img);
    // Gives back the player's own speed, jump and look.
    void cure_schizo();

    int x = 0;
    int y = 0;
    int vel_y = 0;  // pixels per frame, positive is up
    int base_speed = 10;
    int base_jump = 15;
    int speed = 10;
    int jump = 15;
    bool in_air = false;
    char img = '0';
    bool bananized = false;
    int bananized_until = 0;  // meaningful only while bananized
    int banana_count = 0;
    bool alive = false;
    int last_throw = 0;

private:
    int move_sideways(char (*env)[3], int input);
};

#endif
