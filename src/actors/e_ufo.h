#ifndef ACTORS_E_UFO_H
#define ACTORS_E_UFO_H

#include "actors/enemy.h"

// Flies back and forth at its height and pays no attention to the players. A bananized ufo dies
// at the next wall it meets.
class Ufo final : public Enemy {
public:
    Ufo();
    int update(char (*env)[3], const Player *players) override;
    void bananize() override;
};

#endif
