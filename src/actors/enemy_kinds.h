#ifndef ACTORS_ENEMY_KINDS_H
#define ACTORS_ENEMY_KINDS_H

#include <cstddef>
#include <memory>
#include <typeinfo>

#include "actors/enemy.h"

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

// Every kind the game knows, in the order their sprites load. Adding a kind is its own file pair
// and one line in enemy_kinds.cpp.
extern const EnemyKind ENEMY_KINDS[];
extern const std::size_t ENEMY_KIND_COUNT;

// The kind a marker places, or null for a character that places no enemy.
const EnemyKind *find_enemy_kind(char marker);

// The kind of an enemy. An enemy of a class missing from the registry is a programming error:
// it is reported on stderr and the program aborts, rather than going on with a null kind.
const EnemyKind &kind_of(const Enemy &enemy);

// A copy of any registered enemy, of its own class.
std::unique_ptr<Enemy> copy_enemy(const Enemy &enemy);

#endif
