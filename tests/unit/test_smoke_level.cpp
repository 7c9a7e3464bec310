/*
 * Loads one small level and checks that its markers leave the rows: S in column 1 puts the first
 * player at x 48, and 1 and 4 become two enemies.
 */
#include <gtest/gtest.h>

#include "app/helper.h"
#include "tests/support/support.h"
#include "world/level.h"

TEST(LevelSmoke, WorkedExampleLoads)
{
    test::TempDir dir;
    test::write_test_media();
    std::vector<std::string> rows(15, "AAAAAAAA");
    rows[13] = "ASB1VV4V";
    rows[14] = "LLLLWWWW";
    test::write_level("media/t.lvl", rows, "SB14");
    Level level;
    level.load_level("media/t.lvl");
    EXPECT_EQ(level.rows[13], "AAAAVVVV");
    EXPECT_EQ(level.players[0].get_x(), 48);
    ASSERT_EQ(level.enemies.size(), 2u);
    EXPECT_EQ(level.store.tile_count(), 8);
    EXPECT_NE(level.store.tile(0), nullptr);
}
