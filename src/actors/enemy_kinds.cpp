#include "actors/enemy_kinds.h"

#include <cstdio>
#include <cstdlib>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "world/mov_help.h"

namespace {

template <typename Kind>
std::unique_ptr<Enemy> make_kind()
{
    return std::make_unique<Kind>();
}

// Only ever called through the kind's own entry, so the cast cannot go wrong.
template <typename Kind>
std::unique_ptr<Enemy> copy_kind(const Enemy &enemy)
{
    return std::make_unique<Kind>(static_cast<const Kind &>(enemy));
}

template <typename Kind>
EnemyKind kind(char marker, const char *sprite_file, char left_behind)
{
    return {marker, sprite_file, left_behind, typeid(Kind), make_kind<Kind>, copy_kind<Kind>};
}

}  // namespace

// A fish waits in the water: its marker leaves the water surface behind.
const EnemyKind ENEMY_KINDS[] = {
    kind<Bouncer>('1', "media/bouncer.tga", TILE_AIR),
    kind<Ufo>('2', "media/ufo.tga", TILE_AIR),
    kind<Plant>('3', "media/plant.tga", TILE_AIR),
    kind<Fish>('4', "media/fish.tga", TILE_WATER_TOP),
};
const std::size_t ENEMY_KIND_COUNT = sizeof ENEMY_KINDS / sizeof ENEMY_KINDS[0];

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
