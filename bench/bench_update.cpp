// Level::update with thousands of enemies: the time of a frame grows in step with the number of
// enemies, and every banana trap tests the enemies in order, which a case with traps prices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/enemy_kinds.h"
#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "world/frame_step.h"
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

// The enemy kinds take turns; each patrols or waits in its pocket for ever, a kind that waits in
// the water over water.
std::vector<std::string> crowded_rows(int enemies)
{
    const size_t bands = sizeof BANDS / sizeof BANDS[0];
    const size_t pockets = (enemies + bands - 1) / bands;
    const size_t width = FIRST_POCKET_COLUMN + pockets * POCKET + 1;
    std::vector<std::string> rows(MAP_ROWS, std::string(width, 'A'));
    rows[14].assign(width, 'L');
    rows[13][1] = 'S';

    size_t placed = 0;
    for (size_t p = 0; p < pockets; ++p) {
        const size_t left = FIRST_POCKET_COLUMN + p * POCKET;
        for (int air_row : BANDS) {
            std::string &air = rows[air_row];
            std::string &floor = rows[air_row + 1];
            air[left] = 'L';
            air[left + POCKET] = 'L';
            floor[left] = 'L';
            floor[left + POCKET] = 'L';
            if (placed == static_cast<size_t>(enemies)) {
                continue;
            }
            const EnemyKind &kind = ENEMY_KINDS[placed++ % ENEMY_KIND_COUNT];
            const bool in_water = kind.left_behind == TILE_WATER_TOP;
            for (size_t c = left + 1; c < left + POCKET; ++c) {
                floor[c] = in_water ? TILE_WATER : TILE_GROUND_TOP;
            }
            air[left + POCKET / 2] = kind.marker;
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

std::string counter_name(const Crowd &crowd)
{
    std::string name = std::to_string(crowd.enemies) + "_us";
    return crowd.traps > 0 ? std::to_string(crowd.traps) + "traps+" + name : name;
}

// Each iteration plays one frame in each crowd, one after the other, each timed on its own.
void run_update(benchmark::State &state, std::vector<Crowd> crowds)
{
    // Each level plays on a clock of its own.
    std::vector<int> bench_clocks(crowds.size(), 0);
    std::vector<std::unique_ptr<Level>> levels;
    for (const Crowd &crowd : crowds) {
        levels.push_back(std::make_unique<Level>(Clock(bench_clocks[levels.size()])));
        levels.back()->load_level(crowd.path.c_str());
        lay_traps(*levels.back(), crowd.traps);
        if (static_cast<int>(levels.back()->enemies.size()) != crowd.enemies) {
            state.SkipWithError("a level does not hold the expected enemies");
            return;
        }
    }
    std::vector<double> seconds(crowds.size(), 0.0);
    int inputs[2] = {0, 0};
    for (auto _ : state) {
        double total = 0.0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const double start = thread_seconds();
            const int status = step_frame(*levels[i], inputs, bench_clocks[i]);
            const double took = thread_seconds() - start;
            seconds[i] += took;
            total += took;
            // Only the clock may end this play: nobody meets anybody.
            if (status != PLAY_ON) {
                levels[i]->time_left = LEVEL_SECONDS;
            }
        }
        state.SetIterationTime(total);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level &level = *levels[i];
        if (!level.players[0].alive ||
            static_cast<int>(level.enemies.size()) != crowds[i].enemies ||
            static_cast<int>(level.bananas.size()) != crowds[i].traps) {
            state.SkipWithError("an enemy, a trap or the player was used up during the run");
            return;
        }
        state.counters[counter_name(crowds[i])] =
            seconds[i] / static_cast<double>(state.iterations()) * 1e6;
    }
}

std::vector<Crowd> crowds;

}  // namespace

void register_update_benchmarks(const Setup &setup)
{
    for (int enemies : ENEMY_COUNTS) {
        crowds.push_back({setup.scratch + "/crowd" + std::to_string(enemies) + ".lvl", enemies, 0});
        write_level(crowds.back().path, crowded_rows(enemies), all_markers());
    }
    crowds.push_back({crowds.back().path, TRAP_ENEMIES, TRAPS});
    benchmark::RegisterBenchmark("update", run_update, crowds)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

bool summarise_updates()
{
    bool met = true;
    const Crowd *previous = nullptr;
    for (const Crowd &crowd : crowds) {
        if (crowd.traps > 0) {
            continue;
        }
        const double time = counter_median("update", counter_name(crowd));
        if (time > 0) {
            printf("update with %d enemies: %.1f us\n", crowd.enemies, time);
        }
        if (previous != nullptr) {
            const double before = counter_median("update", counter_name(*previous));
            met = report_ratio("update " + std::to_string(crowd.enemies) + "/" +
                                   std::to_string(previous->enemies) + " enemies",
                               time > 0 && before > 0 ? time / before : -1.0, 2.2) &&
                  met;
        }
        previous = &crowd;
    }

    const Crowd &trapped = crowds.back();
    const double without = counter_median("update", std::to_string(trapped.enemies) + "_us");
    const double with = counter_median("update", counter_name(trapped));
    if (without > 0 && with > 0) {
        printf(
            "traps: %d traps beside %d enemies add %.1f us a frame (%.2f ns per trap per "
            "enemy), since every trap tests the enemies in order\n",
            trapped.traps, trapped.enemies, with - without,
            (with - without) * 1e3 / (static_cast<double>(trapped.traps) * trapped.enemies));
    } else {
        printf("traps: not run\n");
    }
    return met;
}

}  // namespace bench
