// Level::update with thousands of enemies: the time of a frame grows in step with the number of
// enemies, and every banana trap tests the enemies in order, which a case with traps prices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/helper.h"
#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "world/level.h"

namespace bench {

namespace {

const int ENEMY_COUNTS[] = {1000, 2000, 4000};
const int TRAP_ENEMIES = 4000;
const int TRAPS = 100;

// Enemies live in walled pockets of this many cells, one each, in three bands of rows; the
// players stand far to the left, out of every enemy's sight.
const size_t POCKET = 8;
const int BANDS[] = {2, 6, 10};  // the air row of each band; the row below is its floor
const size_t FIRST_POCKET_COLUMN = 40;

// A bouncer, a ufo, a plant and a fish take turns; each patrols or waits in its pocket for ever.
std::vector<std::string> crowded_rows(int enemies)
{
    const size_t bands = sizeof BANDS / sizeof BANDS[0];
    const size_t pockets = (enemies + bands - 1) / bands;
    const size_t width = FIRST_POCKET_COLUMN + pockets * POCKET + 1;
    std::vector<std::string> rows(MAP_ROWS, std::string(width, 'A'));
    rows[14].assign(width, 'L');
    rows[13][1] = 'S';

    const char kinds[] = {'1', '2', '3', '4'};
    int placed = 0;
    for (size_t p = 0; p < pockets; ++p) {
        const size_t left = FIRST_POCKET_COLUMN + p * POCKET;
        for (int air_row : BANDS) {
            std::string &air = rows[air_row];
            std::string &floor = rows[air_row + 1];
            air[left] = 'L';
            air[left + POCKET] = 'L';
            floor[left] = 'L';
            floor[left + POCKET] = 'L';
            if (placed == enemies) {
                continue;
            }
            const char kind = kinds[placed++ % 4];
            for (size_t c = left + 1; c < left + POCKET; ++c) {
                floor[c] = kind == '4' ? 'W' : 'T';
            }
            air[left + POCKET / 2] = kind;
        }
    }
    return rows;
}

struct Crowd {
    std::string path;
    int enemies;
    int traps;
};

// Banana traps lying in the top row, above every pocket and far from every enemy and player.
void lay_traps(Level &level, int traps)
{
    Banana trap = level.thrown_banana;
    trap.landed = true;
    for (int k = 0; k < traps; ++k) {
        trap.set_position(static_cast<int>(FIRST_POCKET_COLUMN) * TILE_SIZE + 16 + 64 * k, 16);
        level.bananas.push_back(trap);
    }
}

void run_update(benchmark::State &state, Crowd crowd)
{
    Level level;
    level.load_level(crowd.path.c_str());
    lay_traps(level, crowd.traps);
    if (static_cast<int>(level.enemies.size()) != crowd.enemies) {
        state.SkipWithError("the level does not hold the expected enemies");
        return;
    }
    int inputs[2] = {0, 0};
    for (auto _ : state) {
        ticks += TICKS_PER_FRAME;
        if (level.update(inputs) != PLAY_ON) {
            // Only the clock may end this play: nobody meets anybody.
            level.time_left = LEVEL_SECONDS;
        }
    }
    if (!level.players[0].alive || static_cast<int>(level.enemies.size()) != crowd.enemies ||
        static_cast<int>(level.bananas.size()) != crowd.traps) {
        state.SkipWithError("an enemy, a trap or the player was used up during the run");
    }
}

std::string name(int enemies, int traps)
{
    std::string text = "update/enemies:" + std::to_string(enemies);
    return traps > 0 ? text + "/traps:" + std::to_string(traps) : text;
}

}  // namespace

void register_update_benchmarks(const Setup &setup)
{
    std::vector<Crowd> crowds;
    for (int enemies : ENEMY_COUNTS) {
        crowds.push_back({setup.scratch + "/crowd" + std::to_string(enemies) + ".lvl", enemies, 0});
    }
    crowds.push_back({crowds.back().path, TRAP_ENEMIES, TRAPS});
    for (const Crowd &crowd : crowds) {
        if (crowd.traps == 0) {
            write_level(crowd.path, crowded_rows(crowd.enemies), "S1234");
        }
        benchmark::RegisterBenchmark(name(crowd.enemies, crowd.traps).c_str(), run_update, crowd)
            ->Unit(benchmark::kMicrosecond);
    }
}

bool summarise_updates()
{
    bool met = true;
    double previous = -1.0;
    int previous_count = 0;
    for (int enemies : ENEMY_COUNTS) {
        const double time = seconds_per_iteration(name(enemies, 0));
        if (time > 0) {
            printf("update with %d enemies: %.1f us\n", enemies, time * 1e6);
        }
        if (previous_count > 0) {
            met = report_ratio("update " + std::to_string(enemies) + "/" +
                                   std::to_string(previous_count) + " enemies",
                               time, previous, 2.2) &&
                  met;
        }
        previous = time;
        previous_count = enemies;
    }

    const double without = seconds_per_iteration(name(TRAP_ENEMIES, 0));
    const double with = seconds_per_iteration(name(TRAP_ENEMIES, TRAPS));
    if (without > 0 && with > 0) {
        printf(
            "traps: %d traps beside %d enemies add %.1f us a frame (%.2f ns per trap per "
            "enemy), since every trap tests the enemies in order\n",
            TRAPS, TRAP_ENEMIES, (with - without) * 1e6,
            (with - without) * 1e9 / (static_cast<double>(TRAPS) * TRAP_ENEMIES));
    } else {
        printf("traps: not run\n");
    }
    return met;
}

}  // namespace bench
