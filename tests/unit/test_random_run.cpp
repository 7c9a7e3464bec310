// A long run with random input for both players on a level that has a bit of everything. After
// every frame the books must balance: what the score, the clock, the banana counts and the lists
// did is checked against what the frame's sounds and lists say happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// The exit by the left wall, the revive tile beside the start, bananas, a bouncer, a pool with a
// fish in it (deadly to land in from above), and beyond them a second bouncer, a wall, a gap down
// to the bottom of the map, a plant and a ufo flying at jump height.
const std::vector<std::string> ROWS = {
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA2AA",  //
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",  //
    "LEAAMSBABAB1AVV4VVBAB1ABABAAALA3A",  //
    "TTTTTTTTTTTTTWWWWWTTTTTTTTTATTTTT",  //
};

const int FRAMES = 20000;

int count_sound(const std::vector<int> &sounds, int code)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), code));
}

int count_bananas(const Level &level, bool thrown, bool landed)
{
    int n = 0;
    for (const Banana &banana : level.bananas) {
        if (banana.thrown == thrown && (!thrown || banana.landed == landed)) {
            ++n;
        }
    }
    return n;
}

}  // namespace

TEST(RandomRun, EveryFrameKeepsTheBooksBalanced)
{
    test::TempDir dir;
    test::write_test_media();
    test::write_level("media/run.lvl", ROWS, "SB1234");

    std::vector<int> sounds;
    std::unique_ptr<Level> level;
    int loads = 0;
    int games = 0;
    auto new_game = [&]() {
        level = std::make_unique<Level>();
        level->sound_listener = [&sounds](int code) { sounds.push_back(code); };
        level->load_level("media/run.lvl");
        ++loads;
        ++games;
    };
    ticks = 50000;
    new_game();

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> percent(0, 99);
    auto random_input = [&]() {
        int input = 0;
        const int direction = percent(rng);
        if (direction < 35) {
            input |= INPUT_LEFT;
        } else if (direction < 80) {
            input |= INPUT_RIGHT;
        }
        if (percent(rng) < 25) {
            input |= INPUT_JUMP;
        }
        if (percent(rng) < 20) {
            input |= INPUT_FIRE;
        }
        return input;
    };
    int inputs[2] = {0, 0};

    long pickups = 0, throws = 0, landings = 0, enemies_killed = 0, players_killed = 0;
    long losses = 0, revivals = 0, completions = 0, game_overs = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of game " + std::to_string(games));
        // Inputs are held for a while, as people hold keys.
        for (int &input : inputs) {
            if (percent(rng) < 30) {
                input = random_input();
            }
        }

        const uint64_t score_before = level->score;
        const double time_before = level->time_left;
        const size_t enemies_before = level->enemies.size();
        const int lying_before = count_bananas(*level, false, false);
        const int flying_before = count_bananas(*level, true, false);
        bool alive_before[2];
        int in_play = 0;
        for (int k = 0; k < 2; ++k) {
            alive_before[k] = level->players[k].alive;
            in_play += alive_before[k] ? 1 : 0;
        }
        sounds.clear();

        const int status = test::run_frame(*level, inputs[0], inputs[1]);
        ASSERT_TRUE(status == PLAY_ON || status == LEVEL_COMPLETE || status == GAME_OVER);

        // Lists only shrink by the rules: a lying banana only by a pickup, an enemy only by
        // dying; nobody adds either during play.
        for (const Player &player : level->players) {
            ASSERT_GE(player.banana_count, 0);
        }
        ASSERT_LE(level->enemies.size(), enemies_before);
        const int lying_after = count_bananas(*level, false, false);
        ASSERT_LE(lying_after, lying_before);
        const int picked = lying_before - lying_after;
        ASSERT_EQ(count_sound(sounds, SND_PICKUP), picked);

        // Every landing and every throw plays SND_BANANA; a throw adds a flying banana, a landing
        // takes one away.
        const int banana_sounds = count_sound(sounds, SND_BANANA);
        const int flying_change = count_bananas(*level, true, false) - flying_before;
        ASSERT_EQ((banana_sounds + flying_change) % 2, 0);
        const int thrown = (banana_sounds + flying_change) / 2;
        const int landed = (banana_sounds - flying_change) / 2;
        ASSERT_GE(thrown, 0);
        ASSERT_GE(landed, 0);
        ASSERT_LE(thrown, in_play);

        // Every SND_DEATH is an enemy dying or a player killed by one.
        const int killed = static_cast<int>(enemies_before - level->enemies.size());
        const int victims = count_sound(sounds, SND_DEATH) - killed;
        ASSERT_GE(victims, 0);
        ASSERT_LE(victims, in_play);

        // The score: gains first, penalties that never take it below zero, and half again at
        // the exit. It never wraps.
        const uint64_t gained = score_before + 100u * picked + 500u * killed;
        uint64_t low = gained >= 1000u * victims ? gained - 1000u * victims : 0;
        uint64_t high = gained;
        if (status == LEVEL_COMPLETE) {
            low += low / 2;
            high += high / 2;
        }
        ASSERT_GE(level->score, low);
        ASSERT_LE(level->score, high);

        // The clock: 20 s per pickup and the frame's ticks, except in the frame of the exit.
        const double expected_time =
            time_before + 20.0 * picked - (status == LEVEL_COMPLETE ? 0.0 : 0.11);
        ASSERT_NEAR(level->time_left, expected_time, 1e-6);

        pickups += picked;
        throws += thrown;
        landings += landed;
        enemies_killed += killed;
        players_killed += victims;
        for (int k = 0; k < 2; ++k) {
            const bool alive_after = level->players[k].alive;
            if (alive_before[k] && !alive_after) {
                ++losses;
            } else if (!alive_before[k] && alive_after) {
                ++revivals;
            }
        }

        if (status == LEVEL_COMPLETE) {
            ++completions;
            level->load_level("media/run.lvl");
            ++loads;
        } else if (status == GAME_OVER) {
            ++game_overs;
            new_game();
        }
    }

    std::cout << "frames " << FRAMES << ", loads " << loads << " (games " << games
              << ", completions " << completions << ", game overs " << game_overs << "), pickups "
              << pickups << ", throws " << throws << ", landings " << landings
              << ", enemies killed " << enemies_killed << ", players killed " << players_killed
              << ", players out of play " << losses << ", revivals " << revivals << "\n";

    // The run must really have played.
    EXPECT_GT(loads, 2);
    EXPECT_GT(completions, 0);
    EXPECT_GT(pickups, 10);
    EXPECT_GT(throws, 5);
    EXPECT_GT(landings, 0);
    EXPECT_GT(enemies_killed, 0);
    EXPECT_GT(players_killed, 0);
    EXPECT_GT(losses, 3);
    EXPECT_GT(revivals, 0);
}
