#include "actors/enemy_kinds.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The registry lists the kinds in the order of ENEMY_MARKERS, one entry each, so that the media
// table, which loads the sprites from ENEMY_MARKERS, and the registry agree on every kind.
constexpr bool registry_follows_markers()
{
    if (std::size(ENEMY_KINDS) != ENEMY_KIND_COUNT) {
        return false;
    }
    for (std::size_t i = 0; i < ENEMY_KIND_COUNT; ++i) {
        if (ENEMY_KINDS[i].marker != ENEMY_MARKERS[i].marker) {
            return false;
        }
    }
    return true;
}

static_assert(registry_follows_markers(), "one registry entry per marker, in the same order");

}  // namespace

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
    // The class's name as written in the source, where the compiler can give it.
    const char *mangled = typeid(enemy).name();
    char *readable = abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr);
    fprintf(stderr, "enemy class %s is missing from ENEMY_KINDS\n", readable ? readable : mangled);
    abort();
}

std::unique_ptr<Enemy> copy_enemy(const Enemy &enemy)
{
    return kind_of(enemy).copy(enemy);
}
