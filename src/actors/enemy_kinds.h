#ifndef ACTORS_ENEMY_KINDS_H
#define ACTORS_ENEMY_KINDS_H

#include <cstddef>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "actors/enemy.h"
#include "world/mov_help.h"

// One enemy kind: the marker that places it in a level file (also the code of its sprite), its
// sprite's file, the tile the marker leaves in its cell, and how to make and copy one.
struct EnemyKind {
    char marker;
    const char *sprite_file;
    char left_behind;
    const std::type_info &type;
    std::unique_ptr<Enemy> (*make)();
    std::unique_ptr<Enemy> (*copy)(const Enemy &enemy);
};

namespace enemy_kinds_detail {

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
constexpr EnemyKind kind(char marker, const char *sprite_file, char left_behind)
{
    return {marker, sprite_file, left_behind, typeid(Kind), make_kind<Kind>, copy_kind<Kind>};
}

}  // namespace enemy_kinds_detail

// Every kind the game knows, in the order their sprites load (after the game's other media, see
// media/media_table.h). Adding a kind is its own file pair and one line here. The table is known
// at compile time, so the media set that includes the kinds' sprites is too.
//
// A fish waits in the water: its marker leaves the water surface behind.
inline constexpr EnemyKind ENEMY_KINDS[] = {
    enemy_kinds_detail::kind<Bouncer>('1', "media/bouncer.tga", TILE_AIR),
    enemy_kinds_detail::kind<Ufo>('2', "media/ufo.tga", TILE_AIR),
    enemy_kinds_detail::kind<Plant>('3', "media/plant.tga", TILE_AIR),
    enemy_kinds_detail::kind<Fish>('4', "media/fish.tga", TILE_WATER_TOP),
};
inline constexpr std::size_t ENEMY_KIND_COUNT = std::size(ENEMY_KINDS);

// The kind a marker places, or null for a character that places no enemy.
const EnemyKind *find_enemy_kind(char marker);

// The kind of an enemy. An enemy of a class missing from the registry is a programming error:
// it is reported on stderr and the program aborts, rather than going on with a null kind.
const EnemyKind &kind_of(const Enemy &enemy);

// A copy of any registered enemy, of its own class.
std::unique_ptr<Enemy> copy_enemy(const Enemy &enemy);

#endif
