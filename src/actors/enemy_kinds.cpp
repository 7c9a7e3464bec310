#include "actors/enemy_kinds.h"

#include <cstdio>
#include <cstdlib>

const EnemyKind *find_enemy_kind(char marker)
{
    for (const EnemyKind &kind : ENEMY_KINDS) {
        if (kind.marker == marker) {
            return &kind;
        }
    }
    return nullptr;
}

const EnemyKind &kind_of(const Enemy &enemy)
{
    for (const EnemyKind &kind : ENEMY_KINDS) {
        if (kind.type == typeid(enemy)) {
            return kind;
        }
    }
    fprintf(stderr, "enemy class %s is missing from ENEMY_KINDS\n", typeid(enemy).name());
    abort();
}

std::unique_ptr<Enemy> copy_enemy(const Enemy &enemy)
{
    return kind_of(enemy).copy(enemy);
}
