#ifndef ACTORS_E_FISH_H
#define ACTORS_E_FISH_H

#include "actors/enemy.h"

// Waits in the water and leaps when a player is just above it. A bananized fish dies at its
// next move.
class Fish final : public Enemy {
public:
    Fish();
    int update(char (*env)[3], const Player *players) override;
    void bananize() override;
};

#endif
