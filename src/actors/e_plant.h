#ifndef ACTORS_E_PLANT_H
#define ACTORS_E_PLANT_H

#include "actors/enemy.h"

// Creeps along the ground toward the nearest player in its row. Banana traps do not harm it, so
// it never dies.
class Plant final : public Enemy {
public:
    Plant();
    int update(char (*env)[3], const Player *players) override;
    void bananize() override;

private:
    const Player *choose_target(const Player *players) const;
};

#endif
