// The 3 x 3 neighbourhood through which every actor sees the map.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/support.h"
#include "world/level.h"

namespace {

const int WIDTH = 6;

// A map whose every cell holds a character of its own, none of them 'X', so that each cell of a
// neighbourhood tells exactly which map cell it came from.
class EnvTest : public testing::Test {
protected:
    EnvTest()
    {
        std::string alphabet;
        for (int c = '!'; c <= '~'; ++c) {
            if (c != 'X' && c != '|') {
                alphabet += static_cast<char>(c);
            }
        }
        for (int r = 0; r < MAP_ROWS; ++r) {
            level.rows[r] = alphabet.substr(r * WIDTH, WIDTH);
        }
    }

    char cell(int row, int column) const { return level.rows[row][column]; }

    // Fills env from a state in which every cell holds '?', a character the map does not use.
    void fill(int x, int y)
    {
        for (auto &column : env) {
            for (char &c : column) {
                c = '?';
            }
        }
        level.get_env(env, x, y);
    }

    void expect_row(int i, char left, char own, char right) const
    {
        EXPECT_EQ(env[0][i], left) << "row " << i << ", left column";
        EXPECT_EQ(env[1][i], own) << "row " << i << ", own column";
        EXPECT_EQ(env[2][i], right) << "row " << i << ", right column";
    }

    test::TempDir dir;  // no media here: the level loads nothing
    Level level;
    Env env;
};

TEST_F(EnvTest, InsideTheMapEveryCellIsItsMapCell)
{
    // Column 2, row 7, away from every edge; (79, 255) is the same cell's far corner.
    for (const auto &position : {std::pair<int, int>{80, 240}, {64, 224}, {95, 255}}) {
        SCOPED_TRACE(std::to_string(position.first) + ", " + std::to_string(position.second));
        fill(position.first, position.second);
        expect_row(0, cell(6, 1), cell(6, 2), cell(6, 3));
        expect_row(1, cell(7, 1), cell(7, 2), cell(7, 3));
        expect_row(2, cell(8, 1), cell(8, 2), cell(8, 3));
    }
}

TEST_F(EnvTest, ColumnZeroSeesOutsideOnItsLeft)
{
    fill(16, 240);
    expect_row(0, 'X', cell(6, 0), cell(6, 1));
    expect_row(1, 'X', cell(7, 0), cell(7, 1));
    expect_row(2, 'X', cell(8, 0), cell(8, 1));
}

// Division truncates toward zero: x = -1 is still in column 0, x = -32 is in column -1.
TEST_F(EnvTest, JustLeftOfTheMapIsStillColumnZero)
{
    fill(0, 240);
    Env at_zero;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            at_zero[j][i] = env[j][i];
        }
    }
    fill(-1, 240);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(env[j][i], at_zero[j][i]) << "env[" << j << "][" << i << "]";
        }
    }
    expect_row(1, 'X', cell(7, 0), cell(7, 1));
}

TEST_F(EnvTest, OneCellLeftOfTheMapSeesColumnZeroOnItsRight)
{
    fill(-32, 240);
    expect_row(0, 'X', 'X', cell(6, 0));
    expect_row(1, 'X', 'X', cell(7, 0));
    expect_row(2, 'X', 'X', cell(8, 0));
}

TEST_F(EnvTest, RightEdgeOfTheMap)
{
    fill(WIDTH * 32 - 1, 240);  // last pixel of the last column
    expect_row(1, cell(7, WIDTH - 2), cell(7, WIDTH - 1), 'X');
    fill(WIDTH * 32, 240);  // first pixel past it
    expect_row(1, cell(7, WIDTH - 1), 'X', 'X');
}

TEST_F(EnvTest, TopAndBottomOfTheMap)
{
    fill(80, 16);  // row 0: nothing above
    expect_row(0, 'X', 'X', 'X');
    expect_row(1, cell(0, 1), cell(0, 2), cell(0, 3));

    fill(80, -1);  // still row 0
    expect_row(0, 'X', 'X', 'X');
    expect_row(1, cell(0, 1), cell(0, 2), cell(0, 3));

    fill(80, 479);  // row 14: nothing below
    expect_row(0, cell(13, 1), cell(13, 2), cell(13, 3));
    expect_row(1, cell(14, 1), cell(14, 2), cell(14, 3));
    expect_row(2, 'X', 'X', 'X');

    fill(80, 480);  // row 15, below the map: only the row above is in it
    expect_row(0, cell(14, 1), cell(14, 2), cell(14, 3));
    expect_row(1, 'X', 'X', 'X');
    expect_row(2, 'X', 'X', 'X');
}

TEST_F(EnvTest, ShortRowReadsOutsideBeyondItsEnd)
{
    level.rows[7].resize(2);  // columns 0 and 1 only
    fill(48, 240);            // column 1, row 7
    expect_row(0, cell(6, 0), cell(6, 1), cell(6, 2));
    expect_row(1, cell(7, 0), cell(7, 1), 'X');
    expect_row(2, cell(8, 0), cell(8, 1), cell(8, 2));

    level.rows[7].clear();
    fill(48, 240);
    expect_row(0, cell(6, 0), cell(6, 1), cell(6, 2));
    expect_row(1, 'X', 'X', 'X');
    expect_row(2, cell(8, 0), cell(8, 1), cell(8, 2));
}

// Positions far from the map: every cell is written, and nothing of a previous call survives.
TEST_F(EnvTest, FarOutsideEveryCellIsOutside)
{
    const std::pair<int, int> positions[] = {
        {100000, 240}, {-100000, 240}, {80, 100000}, {80, -100000}, {-100000, -100000}, {80, -64},
    };
    for (const auto &position : positions) {
        SCOPED_TRACE(std::to_string(position.first) + ", " + std::to_string(position.second));
        level.get_env(env, 80, 240);  // a call that leaves map cells behind
        level.get_env(env, position.first, position.second);
        expect_row(0, 'X', 'X', 'X');
        expect_row(1, 'X', 'X', 'X');
        expect_row(2, 'X', 'X', 'X');
    }
}

}  // namespace
