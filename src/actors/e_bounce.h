#ifndef ACTORS_E_BOUNCE_H
#define ACTORS_E_BOUNCE_H

#include "actors/enemy.h"

// Walks back and forth along ground-top tiles and jumps when a player is just above it. A
// bananized bouncer dies at the next wall it meets.
class Bouncer final : public Enemy {
public:
    Bouncer();
    int update(char (*env)[3], const Player *players) override;
    void bananize() override;

private:
    int jump_step(char (*env)[3]);
};

#endif
