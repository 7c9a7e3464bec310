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
#include "core/enemy_markers.h"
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
constexpr EnemyKind kind(const EnemyMarker &facts, char left_behind)
{
    return {facts.marker, facts.sprite_file, left_behind,
            typeid(Kind), make_kind<Kind>,   copy_kind<Kind>};
}

}  // namespace enemy_kinds_detail

// Every kind the game knows, in the order of ENEMY_MARKERS, which is the order their sprites load
// (after the game's other media, see media/media_table.h). Adding a kind is its own file pair, its
// marker and sprite in core/enemy_markers.h and one line here.
//
// A fish waits in the water: its marker leaves the water surface behind.
inline constexpr EnemyKind ENEMY_KINDS[] = {
    enemy_kinds_detail::kind<Bouncer>(BOUNCER_MARKER, TILE_AIR),
    enemy_kinds_detail::kind<Ufo>(UFO_MARKER, TILE_AIR),
    enemy_kinds_detail::kind<Plant>(PLANT_MARKER, TILE_AIR),
    enemy_kinds_detail::kind<Fish>(FISH_MARKER, TILE_WATER_TOP),
};

// The kind a marker places, or null for a character that places no enemy.
const EnemyKind *find_enemy_kind(char marker);

// The kind of an enemy. An enemy of a class missing from the registry is a programming error:
// it is reported on stderr and the program aborts, rather than going on with a null kind.
const EnemyKind &kind_of(const Enemy &enemy);

// A copy of any registered enemy, of its own class.
std::unique_ptr<Enemy> copy_enemy(const Enemy &enemy);

#endif
