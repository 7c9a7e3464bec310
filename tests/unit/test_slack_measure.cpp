// The slack measurement as lvlsolve and the editor word it: the share of places rounded down,
// the bars a person needs compared without rounding, and the sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/slack.h"
#include "world/solver.h"

namespace {

solver::Slack count(int pause, int finished, int lines)
{
    solver::Slack slack;
    slack.pause = pause;
    slack.finished = finished;
    slack.lines = lines;
    return slack;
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
