// A search on a thread of its own, as the editor runs "can it be finished?", while the main thread
// plays: the two share nothing, so each gives exactly what it gives alone. The main thread plays
// on the global ticks, which it moves as the game's timer would, and loads its level again and
// again, so that enemies are made and deleted on both threads at once.
//
// Worth running under ThreadSanitizer too; this one program builds so in half a minute:
//   cmake -S . -B build-tsan -DPEELRUN_TESTS=ON -DCMAKE_CXX_FLAGS=-fsanitize=thread
//         -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
//   cmake --build build-tsan --target test_search_thread
//   scripts/with-display --private build-tsan/tests/test_search_thread
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "analysis/solver.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// Bouncers along the way to the exit: the search copies them with every position it tries.
const std::vector<std::string> SEARCHED = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                           "ASAAAAAA1AAAAA1AAAAAA1AAAAA1AAAAAAAE",
                                           "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT"};
// Enemies of every kind in front of the players, who run into them.
const std::vector<std::string> PLAYED = {
    "AAAAAAAAAA2AAAAAAAAAAA2AAAAAAAAAAAAA", "ASAAA1AAAA1AAA3AAAAA1AAAA3AAAA1AAAAA",
    "TTTTTTTTTTTTTTTVV4VVTTTTTTTTTTTTTTTT", "LLLLLLLLLLLLLLLWWWWWLLLLLLLLLLLLLLLL"};
const int PLAYED_FRAMES = 40;
const int LOADS = 5;

// What the main thread's play of a new game leaves after each frame: the clock, the score, the
// players and every enemy.
std::vector<std::string> play()
{
    ticks = 0;
    Level level;
    std::vector<std::string> trace;
    for (int load = 0; load < LOADS; ++load) {
        ticks = 1000 * load;
        level.load_level("played.lvl");
        level.players[1].alive = true;
        for (int f = 0; f < PLAYED_FRAMES; ++f) {
            const int input = f % 9 == 0 ? INPUT_RIGHT | INPUT_JUMP : INPUT_RIGHT;
            const int status = test::run_frame(level, input, INPUT_LEFT);
            std::string line = std::to_string(status) + " " + std::to_string(level.time_left) +
                               " " + std::to_string(level.score);
            for (const Player &p : level.players) {
                line += " p" + std::to_string(p.x) + "," + std::to_string(p.y) +
                        (p.alive ? "+" : "-") + std::to_string(p.last_throw);
            }
            for (const auto &e : level.enemies) {
                line += " " + std::string(1, e->img) + std::to_string(e->x) + "," +
                        std::to_string(e->y);
            }
            trace.push_back(line);
        }
    }
    return trace;
}

TEST(SearchThread, SharesNothingWithPlayOnTheMainThread)
{
    test::TempDir dir;
    test::write_test_media();
    test::write_level("searched.lvl", test::rows_at_bottom(SEARCHED), "S1");
    test::write_level("played.lvl", test::rows_at_bottom(PLAYED), "S1234");
    solver::Options options;
    options.beam = 1000;

    // Each alone first.
    int search_level_clock = 0;
    Level searched{Clock(search_level_clock)};
    searched.load_level("searched.lvl");
    const solver::Result alone = solver::solve(searched, options);
    ASSERT_TRUE(alone.found) << alone.message;
    const std::vector<std::string> played_alone = play();

    // Then together: the main thread plays for as long as the search runs, and once at least.
    std::atomic<bool> done(false);
    solver::Result together;
    std::thread search([&] {
        together = solver::solve(searched, options);
        done = true;
    });
    int plays = 0;
    int plays_unlike_alone = 0;
    while (plays == 0 || !done) {
        plays_unlike_alone += play() == played_alone ? 0 : 1;
        ++plays;
    }
    search.join();

    EXPECT_EQ(plays_unlike_alone, 0) << "of " << plays << " plays beside the search";

    EXPECT_EQ(together.frames, alone.frames);
    ASSERT_EQ(together.path.size(), alone.path.size());
    for (size_t i = 0; i < alone.path.size(); ++i) {
        EXPECT_EQ(together.path[i].x, alone.path[i].x) << "frame " << i;
        EXPECT_EQ(together.path[i].y, alone.path[i].y) << "frame " << i;
    }
    EXPECT_EQ(together.time_left, alone.time_left);
    EXPECT_EQ(search_level_clock, 0);
    EXPECT_TRUE(searched.clock.reads(search_level_clock));
}

}  // namespace
