// Flight of a thrown banana: it falls under gravity until it rests on the centre of a tile, and
// it moves only up and down.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "actors/banana.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

Banana thrown_at(int x, int y)
{
    Banana banana;
    banana.img = 'N';
    banana.thrown = true;
    banana.set_position(x, y);
    return banana;
}

// A map to read neighbourhoods from, in a temporary directory.
class Map {
public:
    explicit Map(const std::vector<std::string> &rows)
    {
        test::write_level("media/t.lvl", rows, "");
        level.load_level("media/t.lvl");
    }

    // One call of the banana's update with the neighbourhood the level would give it.
    int fly(Banana &banana)
    {
        char env[3][3];
        level.get_env(env, banana.get_x(), banana.get_y());
        return banana.update(env);
    }

    test::TempDir dir;
    Level level;
};

}  // namespace

TEST(BananaFlight, FallsOneRowOfAirAndLandsOnTheTileCentre)
{
    Map map(test::rows_at_bottom({"AAA", "AAA", "TTT"}));
    Banana banana = thrown_at(48, 12 * 32 + 16);
    const int expected_y[] = {0, 2, 6, 12, 20, 30, 32};
    for (size_t k = 0; k < std::size(expected_y); ++k) {
        const bool last = k + 1 == std::size(expected_y);
        SCOPED_TRACE("call " + std::to_string(k + 1));
        EXPECT_EQ(map.fly(banana), last ? 1 : 0);
        EXPECT_EQ(banana.get_y() - (12 * 32 + 16), expected_y[k]);
        EXPECT_EQ(banana.landed, last);
        EXPECT_EQ(banana.get_x(), 48);
    }
    EXPECT_EQ(banana.vel_y, 0);
}

TEST(BananaFlight, OverAnythingButAirItLandsOnItsFirstCallWithoutMoving)
{
    struct Case {
        char below;
        bool lands;
    };
    const Case cases[] = {
        {'T', true}, {'L', true}, {'X', true},  {'W', true},  {'V', true},
        {'S', true}, {'B', true}, {'A', false}, {'E', false}, {'M', false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("below ") + c.below);
        char env[3][3];
        test::fill_env(env, {"AAA", "AAA", std::string("AxA").replace(1, 1, 1, c.below)});
        // Where a thrower standing on the ground leaves it: the centre of a tile, at rest.
        Banana banana = thrown_at(80, 10 * 32 + 16);
        EXPECT_EQ(banana.update(env), c.lands ? 1 : 0);
        EXPECT_EQ(banana.landed, c.lands);
        EXPECT_EQ(banana.get_y(), 10 * 32 + 16);
        EXPECT_EQ(banana.vel_y, c.lands ? 0 : -2);
    }
}

TEST(BananaFlight, LandsOnlyWhenTheStepWouldLeaveItsCell)
{
    struct Case {
        int y_offset, vel_y;
        int result, y_offset_after;
    };
    const Case cases[] = {{0, -15, 0, 15}, {1, -15, 1, 16}, {16, 0, 1, 16}, {15, 0, 0, 15}};
    for (const Case &c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.y_offset) + ", vel_y " + std::to_string(c.vel_y));
        char env[3][3];
        test::fill_env(env, {"AAA", "AAA", "ATA"});
        Banana banana = thrown_at(80, 10 * 32 + c.y_offset);
        banana.vel_y = c.vel_y;
        EXPECT_EQ(banana.update(env), c.result);
        EXPECT_EQ(banana.get_y(), 10 * 32 + c.y_offset_after);
        EXPECT_EQ(banana.landed, c.result == 1);
    }
}

TEST(BananaFlight, OnlyTheCellBelowMattersAndXNeverChanges)
{
    // Walls, ceilings and water beside or above a falling banana change nothing.
    const std::vector<std::vector<std::string>> pictures = {
        {"AAA", "AAA", "AAA"}, {"LLL", "LAL", "TAT"}, {"TXT", "WAV", "LAL"}, {"AWA", "VAW", "WAW"}};
    for (const std::vector<std::string> &picture : pictures) {
        SCOPED_TRACE(picture[0] + "/" + picture[1] + "/" + picture[2]);
        char env[3][3];
        test::fill_env(env, picture);
        Banana banana = thrown_at(80, 10 * 32 + 4);
        const int expected_y[] = {4, 6, 10};
        for (int y : expected_y) {
            EXPECT_EQ(banana.update(env), 0);
            EXPECT_EQ(banana.get_y(), 10 * 32 + y);
            EXPECT_EQ(banana.get_x(), 80);
        }
        EXPECT_FALSE(banana.landed);
    }
}

TEST(BananaFlight, ALongFallFromTheTopLandsOnAFloorOneTileThick)
{
    std::vector<std::string> rows(MAP_ROWS, "AAA");
    rows[10] = "ATA";
    rows[14] = "TTT";
    Map map(rows);
    // Where a player who bumped its head on the top of the map throws it.
    Banana banana = thrown_at(48, 14);
    int result = 0;
    for (int k = 0; k < 40 && result == 0; ++k) {
        result = map.fly(banana);
        ASSERT_LT(banana.get_y(), 10 * 32) << "inside the floor after call " << k + 1;
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(banana.landed);
    EXPECT_EQ(banana.get_y(), 9 * 32 + 16);
}
