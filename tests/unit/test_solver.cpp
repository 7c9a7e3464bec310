// The solver on small levels: the runs it finds finish when the game plays them, the level is
// given back as it was, it stays silent, keeps to its memory cap, stops when cancelled from
// another thread, refuses options that leave nothing to search, holds keys like a player's
// fingers when asked to; and the slack count agrees with replaying every paused run afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/recording.h"
#include "analysis/solver.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using recording::Frame;

const int START_TICKS = 1000;

// A start on the left, an exit on the right, and gaps in the ground to jump.
const std::vector<std::string> GAPS = {"AAAAAAAAAAAAAAAAAA", "ASAAAAAAAAAAAAAAAE",
                                       "TTTAATAATAATAAATTT"};
// Ledges to climb, on which the quickest run taps a key for a single frame.
const std::vector<std::string> LEDGES = {"AAAAAAAAAAAAAAAAAAAA", "AAAAATAAAAAAAAAAAAAA",
                                         "ASAAAAAAAAATAAAAAAAE", "TTTTAAAAAAAAAAAAATTT"};
// Two bouncers on the way: timing matters.
const std::vector<std::string> BOUNCERS = {"AAAAAAAAAAAAAAAAAAAAAAAA", "ASAAAAAA1AAAAA1AAAAAAAAE",
                                           "TTTTTTTTTTTTTTTTTTTTTTTT"};
// The exit behind a wall that no jump clears.
const std::vector<std::string> WALLED = {"AAAAAAAT", "AAAAAAAT",  "AAAAAAAT", "AAAAAAAT",
                                         "AAAAAAAT", "ASAAAAATE", "TTTTTTTTT"};

// A level file in a temporary directory, loaded into a fresh Level at a known tick.
class Fixture {
public:
    explicit Fixture(const std::vector<std::string> &bottom, const std::string &markers = "S1")
    {
        test::write_level("t.lvl", test::rows_at_bottom(bottom), markers);
        load(level);
    }

    static void load(Level &into)
    {
        ticks = START_TICKS;
        into.load_level("t.lvl");
    }

    test::TempDir dir;
    Level level;
};

// Whether the frames finish the level when a fresh one plays them.
bool finishes(const std::vector<Frame> &frames)
{
    Level level;
    Fixture::load(level);
    const std::vector<int> statuses = test::run_frames(level, frames);
    return !statuses.empty() && solver::finished(level, statuses.back(), false);
}

bool starts_with(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

TEST(Solver, FindsARunThatTheGameFinishesAndGivesTheLevelBack)
{
    Fixture fixture(GAPS);
    Level &level = fixture.level;
    const Player start = level.players[0];

    const solver::Result result = solver::solve(level, solver::Options());

    ASSERT_EQ(result.outcome, solver::Outcome::FOUND) << result.message;
    EXPECT_TRUE(result.found);
    EXPECT_EQ(ticks, START_TICKS);
    EXPECT_EQ(level.players[0].x, start.x);
    EXPECT_EQ(level.players[0].y, start.y);
    EXPECT_EQ(level.time_left, LEVEL_SECONDS);
    EXPECT_EQ(level.score, 0u);

    EXPECT_TRUE(finishes(result.frames));
    EXPECT_EQ(result.frames_searched, static_cast<int>(result.frames.size()));
    EXPECT_EQ(result.best_column, 17);
    // The path is player 0's, frame by frame, ending on the exit.
    ASSERT_EQ(result.path.size(), result.frames.size());
    EXPECT_EQ(result.path.back().x / TILE_SIZE, 17);
    EXPECT_EQ(result.path.back().y / TILE_SIZE, 13);
}

TEST(Solver, StartsAfterThePrefixAndKeepsIt)
{
    Fixture fixture(GAPS);
    solver::Options options;
    options.prefix = {{INPUT_LEFT, 0}, {0, 0}, {INPUT_LEFT, 0}};

    const solver::Result result = solver::solve(fixture.level, options);

    ASSERT_TRUE(result.found) << result.message;
    ASSERT_GT(result.frames.size(), options.prefix.size());
    EXPECT_TRUE(std::equal(options.prefix.begin(), options.prefix.end(), result.frames.begin()));
    EXPECT_TRUE(finishes(result.frames));
}

TEST(Solver, StopsInTheTargetCell)
{
    Fixture fixture(GAPS);
    solver::Options options;
    options.to_col = 15;
    options.to_row = 13;

    const solver::Result result = solver::solve(fixture.level, options);

    ASSERT_TRUE(result.found) << result.message;
    EXPECT_EQ(result.path.back().x / TILE_SIZE, 15);
    EXPECT_EQ(result.path.back().y / TILE_SIZE, 13);
}

TEST(Solver, ThatFindsNoRunSaysHowFarItGot)
{
    Fixture fixture(WALLED);
    solver::Options options;
    options.frames = 60;

    const solver::Result result = solver::solve(fixture.level, options);

    EXPECT_EQ(result.outcome, solver::Outcome::NOT_FOUND);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.message,
              "no run found within the search: 60 frames searched, player 0 got to column 6");
    // The best try is handed out, to show where the search got stuck.
    EXPECT_EQ(result.frames.size(), 60u);
    EXPECT_EQ(result.path.size(), 60u);
}

TEST(Solver, KeepsWithinItsMemoryCap)
{
    Fixture fixture(GAPS);
    solver::Progress progress;
    solver::Options options;
    options.memory_cap = 200 * 1024;

    const solver::Result result = solver::solve(fixture.level, options, nullptr, &progress);

    EXPECT_EQ(result.outcome, solver::Outcome::MEMORY_CAP);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(
        starts_with(result.message, "no run found within the search: it reached its memory cap"))
        << result.message;
    EXPECT_GT(result.frames_searched, 0);
    EXPECT_LE(progress.memory, options.memory_cap);

    // Even the first position may not fit.
    options.memory_cap = 1;
    const solver::Result none = solver::solve(fixture.level, options);
    EXPECT_EQ(none.outcome, solver::Outcome::MEMORY_CAP);
    EXPECT_EQ(none.frames_searched, 0);
    EXPECT_TRUE(none.frames.empty());
}

TEST(Solver, OnAThreadOfItsOwnStopsWhenCancelledAndReportsProgress)
{
    Fixture fixture(WALLED);
    solver::Options options;
    options.frames = static_cast<int>(recording::MAX_FRAMES);
    std::atomic<bool> cancel(false);
    solver::Progress progress;
    solver::Result result;

    std::thread search([&] { result = solver::solve(fixture.level, options, &cancel, &progress); });
    while (progress.frames < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int best_column = progress.best_column;
    cancel = true;
    search.join();

    EXPECT_EQ(result.outcome, solver::Outcome::CANCELLED);
    EXPECT_TRUE(starts_with(result.message, "the search was cancelled; ")) << result.message;
    EXPECT_GE(result.frames_searched, 60);
    EXPECT_EQ(best_column, 6);
    EXPECT_EQ(ticks, START_TICKS);
}

// No sound is played from the search's thread; the level's sounds are its own again after.
TEST(Solver, PlaysNoSoundAndGivesTheSoundsBack)
{
    Fixture fixture(GAPS);
    Level &level = fixture.level;
    std::vector<int> heard;
    level.sound_listener = [&heard](int code) { heard.push_back(code); };
    int ids[sizeof level.sound_id / sizeof(int)];
    std::copy(std::begin(level.sound_id), std::end(level.sound_id), ids);

    const solver::Result result = solver::solve(level, solver::Options());
    ASSERT_TRUE(result.found) << result.message;
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(std::equal(std::begin(ids), std::end(ids), std::begin(level.sound_id)));

    // The run jumps, and a jump is heard once the search is over.
    test::run_frames(level, {{INPUT_JUMP, 0}});
    EXPECT_EQ(heard, std::vector<int>{SND_JUMP});
}

struct BadStart {
    const char *name;
    std::vector<std::string> bottom;
    solver::Options options;
    const char *message;
};

void PrintTo(const BadStart &c, std::ostream *out)
{
    *out << c.name;
}

solver::Options with(void (*change)(solver::Options &))
{
    solver::Options options;
    change(options);
    return options;
}

class SolverStart : public testing::TestWithParam<BadStart> {};

TEST_P(SolverStart, ThatLeavesNothingToSearchIsRefused)
{
    Fixture fixture(GetParam().bottom);
    const solver::Result result = solver::solve(fixture.level, GetParam().options);
    EXPECT_EQ(result.outcome, solver::Outcome::BAD_START);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.message, GetParam().message);
    EXPECT_TRUE(result.frames.empty());
}

const char CELL_RANGE[] =
    "the target cell must be a column from 0 to 67108863 and a row from 0 to 14";

INSTANTIATE_TEST_SUITE_P(
    Options, SolverStart,
    testing::Values(
        BadStart{"no_frames", GAPS, with([](solver::Options &o) { o.frames = 0; }),
                 "the frames to search must be from 1 to 1000000"},
        BadStart{"more_frames_than_a_recording_holds", GAPS, with([](solver::Options &o) {
                     o.prefix.assign(10, Frame(0, 0));
                     o.frames = static_cast<int>(recording::MAX_FRAMES);
                 }),
                 "the frames to search must be from 1 to 999990"},
        BadStart{"empty_beam", GAPS, with([](solver::Options &o) { o.beam = 0; }),
                 "the beam must keep at least one position"},
        BadStart{"row_below_the_map", GAPS, with([](solver::Options &o) {
                     o.to_col = 3;
                     o.to_row = 15;
                 }),
                 CELL_RANGE},
        // A column whose centre an int cannot hold.
        BadStart{"column_past_the_last", GAPS, with([](solver::Options &o) {
                     o.to_col = 67108864;
                     o.to_row = 3;
                 }),
                 CELL_RANGE},
        BadStart{"column_without_row", GAPS, with([](solver::Options &o) { o.to_col = 3; }),
                 CELL_RANGE},
        BadStart{"prefix_that_ends_the_level",
                 {"ASAAAAAAAAAAAAAAAE", "TTTAAAAAAAAAAAATTT"},
                 with([](solver::Options &o) { o.prefix.assign(30, Frame(INPUT_RIGHT, 0)); }),
                 "the prefix ends the level at frame 13"},
        BadStart{"no_exit", {"ASAAAAAA", "TTTTTTTT"}, solver::Options(), "no exit to aim for"}),
    [](const testing::TestParamInfo<BadStart> &info) { return std::string(info.param.name); });

// Left and right presses shorter than two frames, not counting one that the run ends in.
int short_presses(const std::vector<Frame> &frames)
{
    int count = 0;
    for (int key : {INPUT_LEFT, INPUT_RIGHT}) {
        int held = 0;
        for (const Frame &frame : frames) {
            if (frame.first & key) {
                ++held;
            } else {
                count += held == 1 ? 1 : 0;
                held = 0;
            }
        }
    }
    return count;
}

TEST(SolverHumanInput, HoldsLeftAndRightAtLeastTwoFrames)
{
    Fixture fixture(LEDGES);
    const solver::Result quickest = solver::solve(fixture.level, solver::Options());
    ASSERT_TRUE(quickest.found) << quickest.message;
    ASSERT_GT(short_presses(quickest.frames), 0) << "the fixture no longer needs a tap";

    solver::Options options;
    options.human = true;
    const solver::Result human = solver::solve(fixture.level, options);
    ASSERT_TRUE(human.found) << human.message;
    EXPECT_EQ(short_presses(human.frames), 0) << recording::format(human.frames);
    EXPECT_TRUE(finishes(human.frames));
}

// A prefix that ends on a key pressed for one frame: the search holds it one more.
TEST(SolverHumanInput, CarriesAPressOverFromThePrefix)
{
    Fixture fixture(GAPS);
    solver::Options options;
    options.human = true;
    options.prefix = {{0, 0}, {INPUT_LEFT, 0}};
    const solver::Result result = solver::solve(fixture.level, options);
    ASSERT_TRUE(result.found) << result.message;
    EXPECT_NE(result.frames[2].first & INPUT_LEFT, 0);
}

// The slack count branches off one unpaused run; it must count what fresh replays count.
TEST(Slack, CountsWhatReplayingEveryPausedRunAfreshCounts)
{
    Fixture fixture(BOUNCERS);
    const solver::Result run = solver::solve(fixture.level, solver::Options());
    ASSERT_TRUE(run.found) << run.message;
    std::vector<recording::Stretch> stretches;
    std::string error;
    ASSERT_TRUE(recording::parse(recording::format(run.frames), stretches, error)) << error;

    for (int pause : {1, 3, 10}) {
        int fresh = 0;
        for (size_t line = 0; line < stretches.size(); ++line) {
            std::vector<recording::Stretch> paused = stretches;
            paused.insert(paused.begin() + static_cast<long>(line), {pause, Frame(0, 0)});
            paused.push_back({solver::SLACK_TAIL, stretches.back().keys});
            fresh += finishes(recording::frames_of(paused)) ? 1 : 0;
        }
        Fixture::load(fixture.level);
        const solver::Slack slack = solver::slack(fixture.level, stretches, pause);
        EXPECT_EQ(slack.pause, pause);
        EXPECT_EQ(slack.lines, static_cast<int>(stretches.size()));
        EXPECT_EQ(slack.finished, fresh) << "pause " << pause;
        EXPECT_EQ(ticks, START_TICKS);
    }
}

// A pause in the air lands the player sooner; a jump pressed later in the recording, which flew
// by harmlessly in the air, then starts a jump from the ground and costs a frame of walking. The
// run arrives later than the recording ends, and the last keys held on let it count.
TEST(Slack, LetsALaterArrivalCount)
{
    Fixture fixture({"ASAAAAAAAAAAAAAAAAAE", "TTTTTTTTTTTTTTTTTTTT"});
    std::vector<recording::Stretch> run = {{1, Frame(INPUT_JUMP, 0)},
                                           {8, Frame(INPUT_RIGHT, 0)},
                                           {1, Frame(INPUT_RIGHT | INPUT_JUMP, 0)},
                                           {1, Frame(INPUT_RIGHT, 0)}};
    while (!finishes(recording::frames_of(run)) && run.back().frames < 100) {
        ++run.back().frames;
    }
    ASSERT_TRUE(finishes(recording::frames_of(run)));

    std::vector<recording::Stretch> paused = run;
    paused.insert(paused.begin() + 1, {10, Frame(0, 0)});
    EXPECT_FALSE(finishes(recording::frames_of(paused))) << "the pause no longer delays the run";

    const solver::Slack slack = solver::slack(fixture.level, run, 10);
    EXPECT_EQ(slack.finished, 4);
    EXPECT_EQ(slack.lines, 4);
}

}  // namespace
