/*
 * Saves and restores the moving state of a level: players, bananas, enemies, clock and score,
 * together with the global ticks. Enemies are held by unique pointers, so each transfer clones
 * them and no snapshot shares one with a level. The map rows, the media and game_ended are not
 * saved, and restore leaves them as the level has them. Fingerprints and byte counts come from
 * shared helpers, so a level and its snapshot are measured alike.
 */
#include "world/snapshot.h"

#include "actors/enemy_kinds.h"
#include "world/level.h"
#include "world/ticks.h"

namespace {

void copy_enemies(const std::vector<std::unique_ptr<Enemy>> &from,
                  std::vector<std::unique_ptr<Enemy>> &to)
{
    // The target is emptied before the source is read, so the two must be different lists.
    to.clear();
    to.reserve(from.size());
    for (const std::unique_ptr<Enemy> &enemy : from) {
        to.push_back(copy_enemy(*enemy));
    }
}

// Mixes numbers in one at a time by xor and multiply, wrapping at 64 bits; the order of the calls
// affects the result.
struct Fingerprint {
    uint64_t value = 1469598103934665603ull;
    void add(int64_t n)
    {
        value ^= static_cast<uint64_t>(n);
        value *= 1099511628211ull;
    }
};

// Time left, last_tick and score are left out, so states that differ only in these get the same
// fingerprint.
uint64_t fingerprint_parts(const Player *players, const std::vector<Banana> &bananas,
                           const std::vector<std::unique_ptr<Enemy>> &enemies, int tick)
{
    Fingerprint f;
    for (int i = 0; i < 2; ++i) {
        const Player &p = players[i];
        f.add(p.x);
        f.add(p.y);
        f.add(p.vel_y);
        f.add(p.in_air);
        f.add(p.alive);
        f.add(p.speed);
        f.add(p.jump);
        f.add(p.banana_count);
        // What is left of a stun matters, not when it began.
        f.add(p.bananized ? p.bananized_until - tick : -1);
        // Throws 60 or more ticks old count alike, being past THROW_SPACING: at tick 1000, a throw
        // at 970 gives -30, one at 900 gives -60.
        f.add(p.last_throw - tick > -60 ? p.last_throw - tick : -60);
    }
    for (const Banana &b : bananas) {
        f.add(b.x);
        f.add(b.y);
        f.add(b.vel_y);
        f.add(b.thrown * 2 + b.landed);
    }
    for (const std::unique_ptr<Enemy> &e : enemies) {
        f.add(e->x);
        f.add(e->y);
        f.add(e->vel_y);
        f.add(e->state);
        f.add(e->bananized);
    }
    return f.value;
}

// An enemy takes a block of the enemy pool (actors/enemy.cpp) with the allocator's overhead, and
// its pointer in the list.
const size_t ENEMY_BYTES = 96;

// Estimates from element counts, not vector capacities: with 8-byte pointers, ten enemies add 1040
// bytes.
size_t parts_bytes(size_t bananas, size_t enemies)
{
    return sizeof(Snapshot) + bananas * sizeof(Banana) +
           enemies * (ENEMY_BYTES + sizeof(std::unique_ptr<Enemy>));
}

}  // namespace

Snapshot::Snapshot(const Snapshot &other)
    : bananas(other.bananas),
      time_left(other.time_left),
      last_tick(other.last_tick),
      score(other.score),
      tick(other.tick)
{
    players[0] = other.players[0];
    players[1] = other.players[1];
    copy_enemies(other.enemies, enemies);
}

Snapshot &Snapshot::operator=(const Snapshot &other)
{
    // Without this test, copy_enemies would clear the list it is about to read.
    if (this != &other) {
        players[0] = other.players[0];
        players[1] = other.players[1];
        bananas = other.bananas;
        copy_enemies(other.enemies, enemies);
        time_left = other.time_left;
        last_tick = other.last_tick;
        score = other.score;
        tick = other.tick;
    }
    return *this;
}

Snapshot Snapshot::take(const Level &level)
{
    Snapshot snapshot;
    snapshot.players[0] = level.players[0];
    snapshot.players[1] = level.players[1];
    snapshot.bananas = level.bananas;
    copy_enemies(level.enemies, snapshot.enemies);
    snapshot.time_left = level.time_left;
    snapshot.last_tick = level.last_tick;
    snapshot.score = level.score;
    snapshot.tick = ticks;
    return snapshot;
}

// Clones the enemies again, so the snapshot stays intact and can be restored repeatedly.
void Snapshot::restore(Level &level) const
{
    level.players[0] = players[0];
    level.players[1] = players[1];
    level.bananas = bananas;
    copy_enemies(enemies, level.enemies);
    level.time_left = time_left;
    level.last_tick = last_tick;
    level.score = score;
    // Stun ends and throw times are absolute ticks, so the global count must go back with them.
    ticks = tick;
}

uint64_t Snapshot::fingerprint() const
{
    return fingerprint_parts(players, bananas, enemies, tick);
}

// Equals the fingerprint of a snapshot taken at the same tick, without the cost of cloning the
// enemies.
uint64_t Snapshot::fingerprint_of(const Level &level)
{
    return fingerprint_parts(level.players, level.bananas, level.enemies, ticks);
}

size_t Snapshot::bytes_of(const Level &level)
{
    return parts_bytes(level.bananas.size(), level.enemies.size());
}

size_t Snapshot::bytes() const
{
    return parts_bytes(bananas.size(), enemies.size());
}
