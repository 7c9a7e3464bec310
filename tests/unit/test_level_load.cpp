// Loading a level file and its companion marker file into a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "actors/enemy_kinds.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using Rows = std::vector<std::string>;

// Fifteen rows of air, as wide as the given ones, with the given rows in the given places.
Rows map_with(const std::vector<std::pair<int, std::string>> &placed, size_t width = 8)
{
    Rows rows(MAP_ROWS, std::string(width, 'A'));
    for (const auto &row : placed) {
        rows[row.first] = row.second;
    }
    return rows;
}

std::string level_text(const Rows &rows)
{
    std::string text;
    for (const std::string &row : rows) {
        text += row + "|";
    }
    return text;
}

class LoadTest : public testing::Test {
protected:
    void expect_rows(const Rows &expected) const
    {
        for (int r = 0; r < MAP_ROWS; ++r) {
            EXPECT_EQ(level.rows[r], expected[r]) << "row " << r;
        }
    }
    void expect_players_at(int x, int y) const
    {
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(level.players[k].get_x(), x) << "player " << k;
            EXPECT_EQ(level.players[k].get_y(), y) << "player " << k;
        }
    }
    void expect_enemy(size_t i, char kind, int x, int y) const
    {
        ASSERT_LT(i, level.enemies.size());
        const Enemy &enemy = *level.enemies[i];
        EXPECT_EQ(kind_of(enemy).marker, kind) << "enemy " << i;
        EXPECT_EQ(enemy.img, kind) << "enemy " << i;
        EXPECT_EQ(enemy.get_x(), x) << "enemy " << i;
        EXPECT_EQ(enemy.get_y(), y) << "enemy " << i;
    }

    test::TempDir dir;  // no media: loading does not need any
    Level level;
};

TEST_F(LoadTest, WorkedExample)
{
    test::write_level("media/t.lvl", map_with({{13, "ASB1VV4V"}, {14, "LLLLWWWW"}}), "SB14");
    level.players[0].set_position(1, 2);
    level.players[1].set_position(3, 4);
    level.time_left = 7.25;
    ticks = 4321;
    level.load_level("media/t.lvl");

    expect_rows(map_with({{13, "AAAAVVVV"}, {14, "LLLLWWWW"}}));
    expect_players_at(48, 432);
    ASSERT_EQ(level.bananas.size(), 1u);
    EXPECT_EQ(level.bananas[0].get_x(), 80);
    EXPECT_EQ(level.bananas[0].get_y(), 432);
    EXPECT_EQ(level.bananas[0].img, 'B');
    EXPECT_FALSE(level.bananas[0].thrown);
    EXPECT_FALSE(level.bananas[0].landed);
    EXPECT_EQ(level.bananas[0].vel_y, 0);
    ASSERT_EQ(level.enemies.size(), 2u);
    expect_enemy(0, '1', 112, 432);
    expect_enemy(1, '4', 208, 432);
    EXPECT_EQ(level.time_left, 120.0);
    EXPECT_EQ(level.last_tick, 4321);
}

// Enemies and bananas are created row by row from the top, each row from the left; a listed
// character that stands for nothing becomes air all the same.
TEST_F(LoadTest, MarkersOfEveryKindInScanOrder)
{
    test::write_level(
        "media/t.lvl",
        map_with({{0, "3AAAAAA1"}, {6, "AB2QBA3A"}, {7, "A4AAA1AQ"}, {14, "Q2LLLLLL"}}), "1234BQ");
    level.load_level("media/t.lvl");

    expect_rows(map_with({{7, "AVAAAAAA"}, {14, "AALLLLLL"}}));
    ASSERT_EQ(level.enemies.size(), 7u);
    expect_enemy(0, '3', 16, 16);
    expect_enemy(1, '1', 240, 16);
    expect_enemy(2, '2', 80, 208);
    expect_enemy(3, '3', 208, 208);
    expect_enemy(4, '4', 48, 240);
    expect_enemy(5, '1', 176, 240);
    expect_enemy(6, '2', 48, 464);
    ASSERT_EQ(level.bananas.size(), 2u);
    EXPECT_EQ(level.bananas[0].get_x(), 48);
    EXPECT_EQ(level.bananas[0].get_y(), 208);
    EXPECT_EQ(level.bananas[1].get_x(), 144);
    EXPECT_EQ(level.bananas[1].get_y(), 208);
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        EXPECT_EQ(enemy->state, STATE_LEFT);
        EXPECT_FALSE(enemy->bananized);
    }
}

struct StartCase {
    const char *name;
    std::vector<std::pair<int, std::string>> rows;
    int x, y;
};

// The players end at the last start marker in scan order: the lowest row, and in it the one
// furthest right.
TEST_F(LoadTest, PlayersEndAtTheLastStartMarker)
{
    const StartCase cases[] = {
        {"two rows", {{3, "AAAAASAA"}, {10, "ASAAAAAA"}}, 48, 336},
        {"one row", {{10, "ASAAAASA"}}, 208, 336},
        {"three", {{2, "SAAAAAAS"}, {10, "ASAAAASA"}, {11, "SAAAAAAA"}}, 16, 368},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        test::write_level("media/t.lvl", map_with(c.rows), "S");
        level.load_level("media/t.lvl");
        expect_players_at(c.x, c.y);
        expect_rows(map_with({}));
    }
}

TEST_F(LoadTest, WithoutAStartMarkerPlayersStayWhereTheyWere)
{
    test::write_level("media/t.lvl", map_with({{13, "AB1AAAAA"}, {14, "LLLLLLLL"}}), "SB1");
    level.players[0].set_position(700, 100);
    level.players[1].set_position(-5, 999);
    level.load_level("media/t.lvl");
    EXPECT_EQ(level.players[0].get_x(), 700);
    EXPECT_EQ(level.players[0].get_y(), 100);
    EXPECT_EQ(level.players[1].get_x(), -5);
    EXPECT_EQ(level.players[1].get_y(), 999);
    EXPECT_EQ(level.enemies.size(), 1u);
    EXPECT_EQ(level.bananas.size(), 1u);
}

// A fish leaves water top behind; when water top is itself listed, every 'V' becomes air, the
// fish's own included, and the fish is still made only once.
TEST_F(LoadTest, ListedWaterTopBecomesAir)
{
    test::write_level("media/t.lvl", map_with({{13, "VV4VAVAA"}, {14, "WWWWLLLL"}}), "4V");
    level.load_level("media/t.lvl");
    expect_rows(map_with({{14, "WWWWLLLL"}}));
    ASSERT_EQ(level.enemies.size(), 1u);
    expect_enemy(0, '4', 80, 432);
}

TEST_F(LoadTest, ListedExitBecomesAirAndMakesNothing)
{
    test::write_level("media/t.lvl", map_with({{5, "EAAAAAAE"}, {13, "AAAEEAAA"}}), "E");
    level.players[0].set_position(11, 22);
    level.load_level("media/t.lvl");
    expect_rows(map_with({}));
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_TRUE(level.bananas.empty());
    EXPECT_EQ(level.players[0].get_x(), 11);
    EXPECT_EQ(level.players[0].get_y(), 22);
}

// 'A' is never taken for a marker: the load ends, and the other markers work as usual.
TEST_F(LoadTest, ListedAirIsIgnored)
{
    test::write_level("media/t.lvl", map_with({{12, "AAS1AAAA"}, {14, "LLLLLLLL"}}), "AS1");
    level.load_level("media/t.lvl");
    expect_rows(map_with({{14, "LLLLLLLL"}}));
    expect_players_at(80, 400);
    ASSERT_EQ(level.enemies.size(), 1u);
    expect_enemy(0, '1', 112, 400);
    EXPECT_EQ(level.time_left, 120.0);
}

TEST_F(LoadTest, TwoBarsInARowGiveAnEmptyRow)
{
    Rows rows = map_with({{14, "LLLLLLLL"}});
    rows[7] = "";
    test::write_file("media/t.lvl", level_text(rows));
    level.load_level("media/t.lvl");
    expect_rows(rows);

    Env env;
    level.get_env(env, 48, 7 * 32 + 16);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(env[j][0], 'A') << "column " << j;
        EXPECT_EQ(env[j][1], 'X') << "column " << j;
        EXPECT_EQ(env[j][2], 'A') << "column " << j;
    }
}

// Every character up to a '|' is a cell, line breaks included; what follows the fifteenth '|'
// is never read.
TEST_F(LoadTest, LineBreaksInsideARowAreCells)
{
    Rows rows = map_with({{14, "LLLLLLLL"}});
    rows[0] = "\nAAAAAAA";
    rows[3] = "AA\nAA";
    rows[4] = "AAA\r\nA";
    test::write_file("media/t.lvl", level_text(rows) + "\nLLLL|TTTT|");
    level.load_level("media/t.lvl");
    expect_rows(rows);
    EXPECT_EQ(level.rows[3].size(), 5u);
    EXPECT_EQ(level.rows[4].size(), 6u);
}

struct EarlyEnd {
    const char *name;
    std::string text;
    Rows expected;  // rows 0 to 3; the rest keep the previous level's
};

// The row of the read that meets the end of the file holds what followed the last '|'; the
// reads after it leave their rows as they were.
TEST_F(LoadTest, FileThatEndsEarly)
{
    const EarlyEnd cases[] = {
        {"ends inside a row", "LLL|TTT|WW", {"LLL", "TTT", "WW", "previous 3"}},
        {"ends after a bar", "LLL|TTT|", {"LLL", "TTT", "", "previous 3"}},
        {"ends with a line break", "LLL|TTT|\n", {"LLL", "TTT", "\n", "previous 3"}},
        {"empty file", "", {"", "previous 1", "previous 2", "previous 3"}},
    };
    for (const EarlyEnd &c : cases) {
        SCOPED_TRACE(c.name);
        Rows previous(MAP_ROWS);
        for (int r = 0; r < MAP_ROWS; ++r) {
            previous[r] = "previous " + std::to_string(r);
        }
        test::write_file("media/full.lvl", level_text(previous));
        level.load_level("media/full.lvl");
        test::write_file("media/short.lvl", c.text);
        level.load_level("media/short.lvl");

        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(level.rows[r], c.expected[r]) << "row " << r;
        }
        for (int r = 4; r < MAP_ROWS; ++r) {
            EXPECT_EQ(level.rows[r], previous[r]) << "row " << r;
        }
        EXPECT_EQ(level.time_left, 120.0);
    }
}

// Without a level file the map stays as it was, the enemies and bananas go all the same, the
// companion file is still read and the clock restarts.
TEST_F(LoadTest, MissingLevelFile)
{
    test::write_level("media/first.lvl", map_with({{13, "ASB1AA3A"}, {14, "TTTTLLLL"}}), "SB13");
    level.load_level("media/first.lvl");
    ASSERT_EQ(level.enemies.size(), 2u);
    ASSERT_EQ(level.bananas.size(), 1u);

    test::write_file("media/gone.inf", "T|");
    level.time_left = 3.5;
    ticks = 9000;
    level.load_level("media/gone.lvl");

    expect_rows(map_with({{14, "AAAALLLL"}}));
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_TRUE(level.bananas.empty());
    EXPECT_EQ(level.time_left, 120.0);
    EXPECT_EQ(level.last_tick, 9000);
}

TEST_F(LoadTest, BeforeAnyLevelFileTheMissingOneLeavesEmptyRows)
{
    level.load_level("media/gone.lvl");
    expect_rows(Rows(MAP_ROWS));
    EXPECT_EQ(level.time_left, 120.0);
}

struct Companion {
    const char *level;
    const char *companion;
};

// The companion's path is the level's with its last three characters replaced by "inf",
// without regard for a dot. A decoy file with a wrong guess of the name lists other markers.
TEST_F(LoadTest, CompanionPathReplacesTheLastThreeCharacters)
{
    const Companion cases[] = {
        {"media/congrats.lvl", "media/congrats.inf"},
        {"abc", "inf"},
        {"media/levelxyz", "media/levelinf"},
        {"media/a.b.lvl", "media/a.b.inf"},
    };
    for (const Companion &c : cases) {
        SCOPED_TRACE(c.level);
        test::write_file(c.level, level_text(map_with({{10, "AASAAAAA"}, {11, "AABAAAAA"}})));
        test::write_file(c.companion, "S|");
        test::write_file(std::string(c.level) + ".inf", "B|");
        test::write_file(std::string(c.level) + "inf", "B|");
        level.load_level(c.level);
        expect_players_at(80, 336);
        EXPECT_EQ(level.rows[10], "AAAAAAAA");
        EXPECT_EQ(level.rows[11], "AABAAAAA");
        EXPECT_TRUE(level.bananas.empty());
    }
}

// A companion without '|' is its marker set whole, a final line break included.
TEST_F(LoadTest, CompanionWithoutBarIsReadWhole)
{
    Rows rows = map_with({{12, "AS1AAAAA"}, {13, "ABA\nAAAA"}, {14, "LLLLLLLL"}});
    test::write_file("media/t.lvl", level_text(rows));
    test::write_file("media/t.inf", "SB1\n");
    level.load_level("media/t.lvl");
    expect_rows(map_with({{14, "LLLLLLLL"}}));
    expect_players_at(48, 400);
    EXPECT_EQ(level.enemies.size(), 1u);
    EXPECT_EQ(level.bananas.size(), 1u);
}

struct NoMarkers {
    const char *name;
    const char *companion;  // null: no companion file
};

// With an empty marker set nothing is created, nobody moves, and markers stay in the map.
TEST_F(LoadTest, EmptyMarkerSet)
{
    const NoMarkers cases[] = {
        {"no companion file", nullptr},
        {"empty companion", ""},
        {"nothing before the bar", "|SB1"},
    };
    const Rows rows = map_with({{12, "AS1AAAAA"}, {13, "ABA2AAAA"}, {14, "LLLLLLLL"}});
    for (const NoMarkers &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir own;
        test::write_file("media/t.lvl", level_text(rows));
        if (c.companion) {
            test::write_file("media/t.inf", c.companion);
        }
        level.players[0].set_position(5, 6);
        level.players[1].set_position(5, 6);
        level.load_level("media/t.lvl");
        expect_rows(rows);
        expect_players_at(5, 6);
        EXPECT_TRUE(level.enemies.empty());
        EXPECT_TRUE(level.bananas.empty());
        EXPECT_EQ(level.time_left, 120.0);
    }
}

// A path too short to have an extension: the level file is read, there are no markers.
TEST_F(LoadTest, PathShorterThanThreeCharacters)
{
    const Rows rows = map_with({{12, "AS1AAAAA"}, {14, "LLLLLLLL"}});
    for (const char *path : {"ab", "a", ""}) {
        SCOPED_TRACE(std::string("path \"") + path + "\"");
        if (*path) {
            test::write_file(path, level_text(rows));
        }
        test::write_file("inf", "S1|");
        test::write_file("ainf", "S1|");
        ticks = 77;
        level.load_level(path);
        if (*path) {
            expect_rows(rows);
        }
        EXPECT_TRUE(level.enemies.empty());
        EXPECT_EQ(level.time_left, 120.0);
        EXPECT_EQ(level.last_tick, 77);
    }
}

// A second load moves the players and replaces the map, enemies, bananas and clock; everything
// else about the players, and the score, stays.
TEST_F(LoadTest, SecondLoadKeepsThePlayersAndTheScore)
{
    test::write_level("media/one.lvl", map_with({{13, "ASB12BAA"}, {14, "LLLLLLLL"}}), "SB12");
    test::write_level("media/two.lvl", map_with({{11, "4AAAAAAS"}, {12, "AB3AAAAA"}}), "SB34");
    ticks = 100;
    level.load_level("media/one.lvl");

    ticks = 500;
    level.players[0].alive = false;
    level.players[1].alive = true;
    level.players[0].banana_count = 3;
    level.players[1].banana_count = 5;
    level.players[1].schizo(5, 0, '3');
    level.players[0].bananize();  // until 800
    level.players[1].last_throw = 450;
    level.score = 7777;
    level.time_left = 12.5;
    level.game_ended = true;

    ticks = 2000;
    level.load_level("media/two.lvl");

    expect_rows(map_with({{11, "VAAAAAAA"}}));
    expect_players_at(240, 368);
    EXPECT_FALSE(level.players[0].alive);
    EXPECT_TRUE(level.players[1].alive);
    EXPECT_EQ(level.players[0].bananas_left(), 3);
    EXPECT_EQ(level.players[1].bananas_left(), 5);
    EXPECT_EQ(level.players[0].get_img(), '0');
    EXPECT_EQ(level.players[1].get_img(), '3');
    EXPECT_EQ(level.players[1].speed, 5);
    EXPECT_EQ(level.players[1].jump, 0);
    EXPECT_TRUE(level.players[0].bananized);
    EXPECT_EQ(level.players[0].bananized_until, 800);
    EXPECT_FALSE(level.players[1].bananized);
    EXPECT_EQ(level.players[1].last_throw, 450);
    EXPECT_EQ(level.get_score(), 7777u);
    EXPECT_TRUE(level.game_ended);
    EXPECT_EQ(level.thrown_banana.img, 'N');
    EXPECT_TRUE(level.thrown_banana.thrown);

    ASSERT_EQ(level.enemies.size(), 2u);
    expect_enemy(0, '4', 16, 368);
    expect_enemy(1, '3', 80, 400);
    ASSERT_EQ(level.bananas.size(), 1u);
    EXPECT_EQ(level.bananas[0].get_x(), 48);
    EXPECT_EQ(level.bananas[0].get_y(), 400);
    EXPECT_EQ(level.time_left, 120.0);
    EXPECT_EQ(level.last_tick, 2000);
}

}  // namespace
