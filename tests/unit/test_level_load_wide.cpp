// Loading rows far wider than the screen: markers are found wherever they stand in a long row,
// in order, and the enemies of one load are distinct objects however many loads came before.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "actors/enemy_kinds.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

const size_t WIDE = 200;

struct Placed {
    size_t column;
    char marker;
};

// Markers on both sides of every 16- and 64-cell boundary, at both ends of the row and in the
// last cells, which are fewer than 64.
const Placed ROW5[] = {{0, '1'},   {15, 'B'},  {16, '2'},  {63, '3'},  {64, '4'},
                       {65, 'S'},  {127, 'B'}, {128, '1'}, {150, 'Q'}, {191, '2'},
                       {192, '3'}, {198, 'B'}, {199, '4'}};
const Placed ROW9[] = {{1, 'S'}, {100, '4'}, {164, '1'}};

struct MarkerSetCase {
    const char *name;
    std::string markers;
};

void PrintTo(const MarkerSetCase &set, std::ostream *out)
{
    *out << set.name;
}

class WideLoadTest : public testing::TestWithParam<MarkerSetCase> {
protected:
    test::TempDir dir;  // no media: loading does not need any
    Level level;
};

// The same level with a marker set of the six markers and one more, and with one that also lists
// many characters the map does not hold.
TEST_P(WideLoadTest, EveryMarkerOfALongRowInScanOrder)
{
    std::vector<std::string> rows(MAP_ROWS, std::string(WIDE, 'A'));
    rows[14].assign(WIDE, 'L');
    for (const Placed &p : ROW5) {
        rows[5][p.column] = p.marker;
    }
    for (const Placed &p : ROW9) {
        rows[9][p.column] = p.marker;
    }
    test::write_level("media/w.lvl", rows, GetParam().markers);
    level.load_level("media/w.lvl");

    std::vector<std::pair<char, int>> enemies;  // kind and x, row 5 first
    std::vector<int> bananas;
    for (const Placed &p : ROW5) {
        if (p.marker >= '1' && p.marker <= '4') {
            enemies.push_back({p.marker, test::centre(p.column)});
        } else if (p.marker == 'B') {
            bananas.push_back(test::centre(p.column));
        }
    }
    ASSERT_EQ(level.enemies.size(), enemies.size() + 2);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(kind_of(*level.enemies[i]).marker, enemies[i].first) << "enemy " << i;
        EXPECT_EQ(level.enemies[i]->get_x(), enemies[i].second) << "enemy " << i;
        EXPECT_EQ(level.enemies[i]->get_y(), test::centre(5)) << "enemy " << i;
    }
    const Enemy &fish = *level.enemies[enemies.size()];
    EXPECT_EQ(kind_of(fish).marker, '4');
    EXPECT_EQ(fish.get_x(), test::centre(100));
    EXPECT_EQ(fish.get_y(), test::centre(9));
    EXPECT_EQ(kind_of(*level.enemies[enemies.size() + 1]).marker, '1');
    EXPECT_EQ(level.enemies[enemies.size() + 1]->get_x(), test::centre(164));

    ASSERT_EQ(level.bananas.size(), bananas.size());
    for (size_t i = 0; i < bananas.size(); ++i) {
        EXPECT_EQ(level.bananas[i].get_x(), bananas[i]) << "banana " << i;
        EXPECT_EQ(level.bananas[i].get_y(), test::centre(5)) << "banana " << i;
    }
    // The start marker of row 9 comes after the one of row 5.
    EXPECT_EQ(level.players[0].get_x(), test::centre(1));
    EXPECT_EQ(level.players[0].get_y(), test::centre(9));

    std::string row5(WIDE, 'A');
    row5[64] = 'V';
    row5[199] = 'V';
    EXPECT_EQ(level.rows[5], row5);
    std::string row9(WIDE, 'A');
    row9[100] = 'V';
    EXPECT_EQ(level.rows[9], row9);
    EXPECT_EQ(level.rows[14], std::string(WIDE, 'L'));
}

INSTANTIATE_TEST_SUITE_P(
    MarkerSets, WideLoadTest,
    testing::Values(MarkerSetCase{"Few", "SB1234Q"},
                    MarkerSetCase{"Many", "SB1234Qabcdefghijklmnopqrstuvwxyz"}),
    [](const testing::TestParamInfo<MarkerSetCase> &info) { return info.param.name; });

class WideRowTest : public testing::Test {
protected:
    test::TempDir dir;
    Level level;
};

// With 'V' listed, every water top of a long row becomes air, the ones the fish leave too, and
// each fish is created once.
TEST_F(WideRowTest, ListedWaterTopAlongALongRow)
{
    std::vector<std::string> rows(MAP_ROWS, std::string(WIDE, 'A'));
    rows[13].assign(WIDE, 'V');
    rows[13][70] = '4';
    rows[13][150] = '4';
    rows[14].assign(WIDE, 'W');
    test::write_level("media/w.lvl", rows, "V4");
    level.load_level("media/w.lvl");

    EXPECT_EQ(level.rows[13], std::string(WIDE, 'A'));
    ASSERT_EQ(level.enemies.size(), 2u);
    EXPECT_EQ(level.enemies[0]->get_x(), test::centre(70));
    EXPECT_EQ(level.enemies[1]->get_x(), test::centre(150));
}

// A listed NUL is a character like any other: it becomes air; an unlisted one stays.
TEST_F(WideRowTest, NulCharactersInALongRow)
{
    std::vector<std::string> rows(MAP_ROWS, std::string(WIDE, 'A'));
    rows[3][100] = '\0';
    rows[3][180] = '1';
    rows[4][120] = '\0';
    test::write_level("media/listed.lvl", rows, std::string("1\0", 2));
    level.load_level("media/listed.lvl");
    EXPECT_EQ(level.rows[3], std::string(WIDE, 'A'));
    ASSERT_EQ(level.enemies.size(), 1u);
    EXPECT_EQ(level.enemies[0]->get_x(), test::centre(180));

    test::write_level("media/unlisted.lvl", rows, "1");
    level.load_level("media/unlisted.lvl");
    EXPECT_EQ(level.rows[3][100], '\0');
    EXPECT_EQ(level.rows[4][120], '\0');
    EXPECT_EQ(level.enemies.size(), 1u);
}

// Enemies by the hundred, loaded again and again, some killed in between: each load gives
// distinct enemies, each where its marker stood.
TEST_F(WideRowTest, EnemiesOfEachLoadAreDistinct)
{
    auto write = [](const char *path, size_t spacing) {
        std::vector<std::string> rows(MAP_ROWS, std::string(WIDE * 4, 'A'));
        for (int r = 0; r < 12; ++r) {
            for (size_t c = r; c < rows[r].size(); c += spacing) {
                rows[r][c] = "1234"[(r + c) % 4];
            }
        }
        test::write_level(path, rows, "1234");
    };
    write("media/dense.lvl", 5);
    write("media/sparse.lvl", 11);

    for (const char *path : {"media/dense.lvl", "media/sparse.lvl", "media/dense.lvl"}) {
        level.load_level(path);
        ASSERT_GT(level.enemies.size(), 100u) << path;
        std::set<const Enemy *> distinct;
        for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
            distinct.insert(enemy.get());
            const size_t column = static_cast<size_t>(enemy->get_x() / 32);
            const size_t row = static_cast<size_t>(enemy->get_y() / 32);
            EXPECT_EQ(enemy->get_x(), test::centre(column));
            EXPECT_EQ(kind_of(*enemy).marker, "1234"[(row + column) % 4]) << path;
        }
        EXPECT_EQ(distinct.size(), level.enemies.size()) << path;
        // Some die before the next load, as in play.
        level.enemies.erase(level.enemies.begin(), level.enemies.begin() + 40);
    }
}

}  // namespace
