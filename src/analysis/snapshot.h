#ifndef ANALYSIS_SNAPSHOT_H
#define ANALYSIS_SNAPSHOT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "actors/banana.h"
#include "actors/enemy.h"
#include "actors/player.h"

class Level;
struct EnemyKind;

// Everything a frame of play can change in a Level, and the time on the level's clock: enough to
// take a position of the game back and try another input from it. The map and the media never
// change during play and are left in the Level.
//
// A snapshot is made only from a level (take), and copying one copies its players rather than
// building them afresh, so that nothing in a search reads the global ticks (which a new Player
// would, for its last throw).
class Snapshot {
public:
    Snapshot(const Snapshot &other);
    Snapshot &operator=(const Snapshot &other);
    Snapshot(Snapshot &&) = default;
    Snapshot &operator=(Snapshot &&) = default;

    static Snapshot take(const Level &level);
    // Puts the position back into the level, sets the clock the caller gives to the snapshot's
    // time, and lets the level read that clock.
    void restore(Level &level, volatile int &clock) const;

    // A fingerprint of the moving parts (not the score or the clock), so that two ways of
    // reaching the same position count once.
    uint64_t fingerprint() const;
    // The fingerprint a snapshot of the level would have, without copying it.
    static uint64_t fingerprint_of(const Level &level);
    // Roughly the bytes a snapshot of the level holds, for a search that must keep within a
    // budget.
    static size_t bytes_of(const Level &level);
    size_t bytes() const;

    Player players[2];
    std::vector<Banana> bananas;
    std::vector<std::unique_ptr<Enemy>> enemies;
    // The kind of each enemy, looked up once when the snapshot is taken, so that restoring it
    // again and again copies the enemies without asking each its kind.
    std::vector<const EnemyKind *> kinds;
    double time_left = 0.0;
    int last_tick = 0;
    uint32_t score = 0;
    int tick = 0;  // the time on the level's clock

private:
    explicit Snapshot(const Level &level);
};

#endif
