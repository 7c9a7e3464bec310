/*
 * Copies the changing state of a level out and back in, so that a search can return to a position
 * many times. Taking, copying and restoring a snapshot all clone the enemies through copy_enemies,
 * so level and snapshot never share one. Fingerprints and sizes come from helpers that serve
 * levels and snapshots alike. A new field has to be added to both constructors, the assignment and
 * restore.
 */
#include "analysis/snapshot.h"

#include "actors/enemy_kinds.h"
#include "core/ticks.h"
#include "world/level.h"

namespace {

void copy_enemies(const std::vector<std::unique_ptr<Enemy>> &from,
                  const std::vector<const EnemyKind *> &kinds,
                  std::vector<std::unique_ptr<Enemy>> &to)
{
    // The old enemies are destroyed first, so from and to must be different lists. kinds[i] must
    // be the kind of from[i], since it makes the copy.
    to.clear();
    to.reserve(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        to.push_back(kinds[i]->copy(*from[i]));
    }
}

// Two numbers at a time, so that a position of many enemies is hashed in half the steps.
struct Fingerprint {
    uint64_t value = 1469598103934665603ull;
    void add(int64_t a, int64_t b)
    {
        // Each number is cut to its low 32 bits, a in the upper half and b in the lower. The
        // unsigned cast keeps a negative b, such as -1, from spilling into a's half.
        value ^= static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
        value *= 1099511628211ull;
        // Multiplying carries changes only towards the higher bits; this brings them back down to
        // the lower ones.
        value ^= value >> 31;
    }
};

uint64_t fingerprint_parts(const Player *players, const std::vector<Banana> &bananas,
                           const std::vector<std::unique_ptr<Enemy>> &enemies, int tick)
{
    Fingerprint f;
    for (int i = 0; i < 2; ++i) {
        const Player &p = players[i];
        f.add(p.x, p.y);
        f.add(p.vel_y, p.in_air * 2 + p.alive);
        f.add(p.speed, p.jump);
        // What is left of a stun matters, not when it began.
        f.add(p.banana_count, p.bananized ? p.bananized_until - tick : -1);
        // Throws 60 or more ticks old count as equal: at tick 500, a throw at 480 gives -20, while
        // 440 and 100 both give -60.
        f.add(p.last_throw - tick > -60 ? p.last_throw - tick : -60, 0);
    }
    for (const Banana &b : bananas) {
        f.add(b.x, b.y);
        f.add(b.vel_y, b.thrown * 2 + b.landed);
    }
    for (const std::unique_ptr<Enemy> &e : enemies) {
        f.add(e->x, e->y);
        f.add(e->vel_y, e->state * 2 + e->bananized);
    }
    return f.value;
}

// An enemy takes a block of the enemy pool (actors/enemy.cpp) with the allocator's overhead, and
// its pointer in the list.
const size_t ENEMY_BYTES = 96;

size_t parts_bytes(size_t bananas, size_t enemies)
{
    // Elements are counted, not the spare capacity of the vectors; sizeof(Snapshot) covers the
    // players and plain fields.
    return sizeof(Snapshot) + bananas * sizeof(Banana) +
           enemies * (ENEMY_BYTES + sizeof(std::unique_ptr<Enemy>) + sizeof(const EnemyKind *));
}

}  // namespace

Snapshot::Snapshot(const Level &level)
    : players{level.players[0], level.players[1]},
      bananas(level.bananas),
      time_left(level.time_left),
      last_tick(level.last_tick),
      score(level.score),
      tick(level.clock.now())
{
    // kinds has to be complete before copy_enemies reads it.
    kinds.reserve(level.enemies.size());
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        kinds.push_back(&kind_of(*enemy));
    }
    copy_enemies(level.enemies, kinds, enemies);
}

Snapshot::Snapshot(const Snapshot &other)
    : players{other.players[0], other.players[1]},
      bananas(other.bananas),
      kinds(other.kinds),
      time_left(other.time_left),
      last_tick(other.last_tick),
      score(other.score),
      tick(other.tick)
{
    copy_enemies(other.enemies, kinds, enemies);
}

Snapshot &Snapshot::operator=(const Snapshot &other)
{
    // Without this test, assigning a snapshot to itself would clear the enemies before they are
    // copied.
    if (this != &other) {
        players[0] = other.players[0];
        players[1] = other.players[1];
        bananas = other.bananas;
        kinds = other.kinds;
        copy_enemies(other.enemies, kinds, enemies);
        time_left = other.time_left;
        last_tick = other.last_tick;
        score = other.score;
        tick = other.tick;
    }
    return *this;
}

Snapshot Snapshot::take(const Level &level)
{
    return Snapshot(level);
}

void Snapshot::restore(Level &level, volatile int &clock) const
{
    level.players[0] = players[0];
    level.players[1] = players[1];
    level.bananas = bananas;
    // The enemies are cloned again, so the snapshot stays whole for the next restore. Pointers to
    // the level's previous enemies are invalid afterwards.
    copy_enemies(enemies, kinds, level.enemies);
    level.time_left = time_left;
    level.last_tick = last_tick;
    level.score = score;
    clock = tick;
    // The level goes on reading the caller's variable, which must therefore outlive that use or be
    // replaced by another clock first.
    level.clock = Clock(clock);
}

uint64_t Snapshot::fingerprint() const
{
    return fingerprint_parts(players, bananas, enemies, tick);
}

uint64_t Snapshot::fingerprint_of(const Level &level)
{
    // Goes through the same helper as fingerprint(), so a level and a snapshot taken from it give
    // equal values.
    return fingerprint_parts(level.players, level.bananas, level.enemies, level.clock.now());
}

size_t Snapshot::bytes_of(const Level &level)
{
    return parts_bytes(level.bananas.size(), level.enemies.size());
}

size_t Snapshot::bytes() const
{
    return parts_bytes(bananas.size(), enemies.size());
}
