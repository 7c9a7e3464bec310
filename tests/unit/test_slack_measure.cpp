// The slack measurement as lvlsolve and the editor take and word it: each pause measured on the
// level as given, the share of places rounded down, the bars a person needs compared without
// rounding, and the sentences.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "analysis/slack.h"
#include "analysis/solver.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

solver::Slack count(int pause, int finished, int lines)
{
    solver::Slack slack;
    slack.pause = pause;
    slack.finished = finished;
    slack.lines = lines;
    return slack;
}

// Each pause is measured from the level as it was given, as a fresh level would measure it.
TEST(SlackMeasure, EachPauseIsMeasuredFromTheLevelAsGiven)
{
    test::TempDir dir;
    test::write_level(
        "two.lvl", test::rows_at_bottom({"ASAAAAAA1AAAAA1AAAAAAAAE", "TTTTTTTTTTTTTTTTTTTTTTTT"}),
        "S1");
    Level level;
    level.load_level("two.lvl");
    const solver::Result run = solver::solve(level, solver::Options());
    ASSERT_TRUE(run.found) << run.message;
    const std::vector<recording::Stretch> lines = recording::stretches_of(run.frames);

    const std::vector<int> pauses = {3, 1, 5};
    const std::vector<solver::Slack> counts = slack::measure(level, lines, pauses);
    ASSERT_EQ(counts.size(), pauses.size());
    for (size_t i = 0; i < pauses.size(); ++i) {
        Level fresh;
        fresh.load_level("two.lvl");
        const solver::Slack alone = solver::slack(fresh, lines, pauses[i]);
        EXPECT_EQ(counts[i].pause, pauses[i]);
        EXPECT_EQ(counts[i].finished, alone.finished) << "pause " << pauses[i];
        EXPECT_EQ(counts[i].lines, static_cast<int>(lines.size()));
    }

    // A cancel flag that is set stops it before the first pause.
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(slack::measure(level, lines, pauses, &cancel).empty());
}

TEST(SlackMeasure, TheBarsAreComparedWithoutRounding)
{
    const struct {
        solver::Slack count;
        int percent;
        bool below;
    } cases[] = {
        {count(1, 9, 10), 90, false},   {count(1, 899, 1000), 89, true},
        {count(1, 10, 10), 100, false}, {count(3, 7, 10), 70, false},
        {count(3, 69, 100), 69, true},  {count(3, 2, 3), 66, true},
        {count(2, 0, 10), 0, false},  // no bar for a pause of 2
        {count(1, 0, 0), 0, false},   // a recording of no lines
    };
    for (const auto &c : cases) {
        const std::string what = slack::line(c.count);
        EXPECT_EQ(slack::percent(c.count), c.percent) << what;
        EXPECT_EQ(slack::below_bar(c.count), c.below) << what;
    }
    EXPECT_EQ(slack::default_pauses(), (std::vector<int>{1, 3}));
}

TEST(SlackMeasure, TheSentencesSayTheSharesAndWhetherAPersonCanKeepUp)
{
    const std::vector<solver::Slack> tight = {count(1, 41, 100), count(3, 35, 100)};
    EXPECT_EQ(slack::sentence(tight),
              "a 1-frame pause anywhere still finishes in 41 % of places, 3 frames in 35 %");
    EXPECT_EQ(slack::tightness(tight),
              "too tight for a person: the shipped levels keep 90 % with 1 frame and 70 % with 3");

    // Either bar alone makes a run too tight.
    EXPECT_NE(slack::tightness({count(1, 95, 100), count(3, 60, 100)}), "");
    EXPECT_NE(slack::tightness({count(1, 85, 100), count(3, 80, 100)}), "");
    EXPECT_EQ(slack::tightness({count(1, 90, 100), count(3, 70, 100)}), "");
    EXPECT_EQ(slack::line(count(1, 45, 50)), "pause 1: 45 of 50 lines (90 %)");
}

}  // namespace
