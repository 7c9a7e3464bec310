// What a level file can cost the game's loader: a swarm of fifteen million markers makes no more
// than MAX_LEVEL_ACTORS enemies and bananas, leaves the tile of each marker past them, and says so
// in one line on stderr; sparse files of 1.5 GiB without a '|', as level and as companion, load
// with the cells the reader keeps. Each load runs under an address-space budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "actors/enemy_kinds.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// The cells the reader keeps of the longest row, once while it grows, the actors and a few
// megabytes: a load that held a whole 1.5 GiB file would take ten times as much.
const long long LOAD_BUDGET = 200LL << 20;
const long long HUGE_FILE = 3LL << 29;  // 1.5 GiB
const size_t SWARM_ROW = 1000000;       // cells of each of the fifteen rows of a swarm

struct SwarmCase {
    const char *name;
    std::string pattern;  // the markers of every row, over and over
    char left_behind;     // what each marker leaves, made or not
};

void PrintTo(const SwarmCase &c, std::ostream *out)
{
    *out << c.name;
}

class SwarmTest : public testing::TestWithParam<SwarmCase> {
protected:
    test::TempDir dir;
    Level level;
};

TEST_P(SwarmTest, MakesNoMoreActorsThanTheLimit)
{
    const SwarmCase &c = GetParam();
    std::string row;
    while (row.size() < SWARM_ROW) {
        row += c.pattern;
    }
    row.resize(SWARM_ROW);
    test::write_level("media/swarm.lvl", std::vector<std::string>(MAP_ROWS, row), "S" + c.pattern);

    testing::internal::CaptureStderr();
    {
        test::AddressSpaceBudget budget(LOAD_BUDGET);
        level.load_level("media/swarm.lvl");
    }
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(level.enemies.size() + level.bananas.size(), MAX_LEVEL_ACTORS);
    // The first markers in scan order are made: the first MAX_LEVEL_ACTORS cells of the first row.
    int last_x = 0;
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        EXPECT_EQ(enemy->get_y(), test::centre(0));
        last_x = std::max(last_x, enemy->get_x());
    }
    for (const Banana &banana : level.bananas) {
        EXPECT_EQ(banana.get_y(), test::centre(0));
        last_x = std::max(last_x, banana.get_x());
    }
    EXPECT_EQ(last_x, test::centre(MAX_LEVEL_ACTORS - 1));
    // Made or not, every marker leaves its tile.
    for (int r = 0; r < MAP_ROWS; ++r) {
        EXPECT_EQ(level.rows[r].size(), SWARM_ROW);
        EXPECT_EQ(level.rows[r].find_first_not_of(c.left_behind), std::string::npos) << "row " << r;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("media/swarm.lvl makes more than " + std::to_string(MAX_LEVEL_ACTORS) +
                        " enemies and bananas"),
              std::string::npos)
        << said;
}

INSTANTIATE_TEST_SUITE_P(Swarms, SwarmTest,
                         testing::Values(SwarmCase{"bouncers", "1", 'A'},
                                         SwarmCase{"fish", "4", 'V'},
                                         SwarmCase{"bananas_and_enemies", "B123", 'A'}),
                         [](const testing::TestParamInfo<SwarmCase> &info) {
                             return std::string(info.param.name);
                         });

// A level just at the limit is loaded whole, without a word.
TEST(SwarmLimit, IsReachedWithoutLeavingAnythingOut)
{
    test::TempDir dir;
    std::vector<std::string> rows(MAP_ROWS, "A");
    rows[0].assign(MAX_LEVEL_ACTORS, 'B');
    test::write_level("media/full.lvl", rows, "SB");
    Level level;
    testing::internal::CaptureStderr();
    level.load_level("media/full.lvl");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(level.bananas.size(), MAX_LEVEL_ACTORS);
    EXPECT_EQ(level.bananas.back().get_x(), test::centre(MAX_LEVEL_ACTORS - 1));
}

class HugeFileTest : public testing::Test {
protected:
    test::TempDir dir;
    Level level;
};

// One row of NUL bytes as long as the reader keeps, the others as the last load left them.
TEST_F(HugeFileTest, LevelWithoutBarKeepsOneRowOfTheLongest)
{
    test::write_level("media/t.lvl", test::rows_at_bottom({"AS1AAE", "LLLLLL"}), "S1");
    level.load_level("media/t.lvl");
    ASSERT_EQ(level.enemies.size(), 1u);
    test::write_sparse_file("media/t.lvl", HUGE_FILE);
    {
        test::AddressSpaceBudget budget(LOAD_BUDGET);
        level.load_level("media/t.lvl");
    }
    EXPECT_EQ(level.rows[0].size(), MAX_ROW_CELLS);
    EXPECT_EQ(level.rows[0].find_first_not_of('\0'), std::string::npos);
    EXPECT_EQ(level.rows[14], "LLLLLL");
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_EQ(level.time_left, LEVEL_SECONDS);
}

// A marker set of 1.5 GiB of NUL bytes lists one character, which the map does not hold.
TEST_F(HugeFileTest, CompanionWithoutBarListsItsCharacters)
{
    std::vector<std::string> rows = test::rows_at_bottom({"AS1AAE", "LLLLLL"});
    rows[3] = std::string("AA\0A", 4);
    test::write_level("media/t.lvl", rows, "S1");
    test::write_sparse_file("media/t.inf", HUGE_FILE);
    {
        test::AddressSpaceBudget budget(LOAD_BUDGET);
        level.load_level("media/t.lvl");
    }
    EXPECT_EQ(level.rows[3], "AAAA");
    EXPECT_EQ(level.rows[13], "AS1AAE");
    EXPECT_TRUE(level.enemies.empty());
}

}  // namespace
