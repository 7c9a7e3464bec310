// The clock a level reads: a level made on a clock of its caller's reads that clock for its load,
// its time, throws, stuns and revivals, and never the global ticks; step_frame moves the clock it
// is given on by one frame and writes nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/frame_step.h"
#include "world/level.h"

namespace {

// Where the global ticks stand in these tests: a level that read them would be far off.
const int FAR_TICKS = 900000;
const int START = 1000;
const int GROUND_Y = 13 * 32 + 16;

// A level made and loaded on a clock of the test's own, with ground along the bottom and a revive
// tile in column 3; player 0 stands in column 0, player 1 is out of play.
class OwnClock : public testing::Test {
protected:
    OwnClock()
    {
        ticks = FAR_TICKS;
        test::write_level("t.lvl", test::rows_at_bottom({"SAAMAAAA", "TTTTTTTT"}), "S");
        level.load_level("t.lvl");
    }

    int frame(int input0 = 0)
    {
        int inputs[2] = {input0, 0};
        return step_frame(level, inputs, clock);
    }

    test::TempDir dir;
    int clock = START;
    Level level{Clock(clock)};
};

TEST_F(OwnClock, MakingLoadingAndFramesReadIt)
{
    EXPECT_EQ(level.players[0].last_throw, START);
    EXPECT_EQ(level.players[1].last_throw, START);
    EXPECT_EQ(level.last_tick, START);

    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(frame(), PLAY_ON);
        EXPECT_EQ(clock, START + n * FRAME_TICKS);
        EXPECT_EQ(level.last_tick, clock);
        EXPECT_DOUBLE_EQ(level.time_left, LEVEL_SECONDS - n * FRAME_TICKS / 100.0);
    }
    EXPECT_EQ(ticks, FAR_TICKS);
    EXPECT_TRUE(level.clock.reads(clock));
}

// A throw needs more than THROW_SPACING ticks on the level's clock since the last one.
TEST_F(OwnClock, ThrowsAreSpacedByIt)
{
    const struct {
        int since_last_throw;  // on the clock, after the frame's step
        bool throws;
    } cases[] = {{THROW_SPACING, false}, {THROW_SPACING + 1, true}};
    for (const auto &c : cases) {
        Player &player = level.players[0];
        player.banana_count = 1;
        player.last_throw = clock + FRAME_TICKS - c.since_last_throw;
        level.bananas.clear();

        frame(INPUT_FIRE);

        EXPECT_EQ(level.bananas.size(), c.throws ? 1u : 0u) << c.since_last_throw;
        EXPECT_EQ(player.last_throw, c.throws ? clock : clock - c.since_last_throw);
    }
}

TEST_F(OwnClock, AStunRunsOnIt)
{
    Banana trap = level.thrown_banana;
    trap.landed = true;
    trap.set_position(level.players[0].get_x(), level.players[0].get_y());
    level.bananas.push_back(trap);

    frame();
    const Player &player = level.players[0];
    ASSERT_TRUE(player.bananized);
    EXPECT_EQ(player.bananized_until, clock + STUN_TICKS);

    // Stunned while the clock has not passed the end: no step sideways.
    const int x = player.get_x();
    while (clock + FRAME_TICKS <= player.bananized_until) {
        frame(INPUT_RIGHT);
        ASSERT_EQ(player.get_x(), x) << "at " << clock;
    }
    frame(INPUT_RIGHT);
    EXPECT_FALSE(player.bananized);
    EXPECT_GT(player.get_x(), x);
}

TEST_F(OwnClock, ARevivedPlayerStartsOnIt)
{
    level.players[0].set_position(test::centre(3), GROUND_Y);
    frame(INPUT_FIRE);
    ASSERT_TRUE(level.players[1].alive);
    EXPECT_EQ(level.players[1].last_throw, clock);
}

// step_frame lets the level read the clock it is given from then on, whatever it read before.
TEST(StepFrame, TheLevelReadsTheClockGivenFromThatFrameOn)
{
    test::TempDir dir;
    test::write_level("t.lvl", test::rows_at_bottom({"SAAA", "TTTT"}), "S");
    ticks = 5000;
    Level level;
    level.load_level("t.lvl");
    ASSERT_TRUE(level.clock.reads(ticks));

    int film_clock = 5000;
    int inputs[2] = {0, 0};
    EXPECT_EQ(step_frame(level, inputs, film_clock), PLAY_ON);
    EXPECT_EQ(film_clock, 5000 + FRAME_TICKS);
    EXPECT_EQ(ticks, 5000);
    EXPECT_TRUE(level.clock.reads(film_clock));
    EXPECT_EQ(level.last_tick, film_clock);

    // Moving ticks changes nothing for the level now.
    ticks = 9000;
    EXPECT_EQ(step_frame(level, inputs, film_clock), PLAY_ON);
    EXPECT_DOUBLE_EQ(level.time_left, LEVEL_SECONDS - 2 * FRAME_TICKS / 100.0);
}

}  // namespace
