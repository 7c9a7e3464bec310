#include "actors/enemy_kinds.h"

#include <cxxabi.h>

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
