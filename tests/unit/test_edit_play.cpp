// Play-tests of the level being edited, run in the test's window with the game's timer: where
// they start, and how the end of the level and a stop end them (the end of the game and Escape
// are played with real keys in tests/e2e/test_editor_play.sh).
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "edit/fresh_key_press.h"
#include "edit/level_edit.h"
#include "edit/play_test.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

struct MediaDir {
    MediaDir() { test::write_test_media(); }
    test::TempDir dir;
};

class EditPlay : public testing::Test {
protected:
    EditPlay() : buffer(create_bitmap_ex(24, 640, 480)) {}
    ~EditPlay() override { destroy_bitmap(buffer); }

    // Column 5 is ground down to an exit in row 12; column 8 is air down to water; column 10 is
    // ground from top to bottom; a plant sits in column 2; the start, when there is one, is in
    // column 1.
    void open(bool with_start)
    {
        std::vector<std::string> rows(MAP_ROWS, std::string(12, 'A'));
        for (int r = 0; r < MAP_ROWS; ++r) {
            rows[r][5] = r < 12 ? 'L' : r == 12 ? 'E' : 'L';
            rows[r][10] = 'L';
        }
        rows[12][2] = '3';
        rows[13] = "TTTTTLTTVTLT";
        rows[14] = "LLLLLLLLWLLL";
        if (with_start) {
            rows[12][1] = 'S';
        }
        test::write_level("play.lvl", rows, "");
        edit.open("play.lvl");
    }

    std::string play(long column)
    {
        PlayTest test(edit, column);
        EXPECT_EQ(test.cannot_start(), "");
        return test.run(buffer, stop);
    }

    MediaDir dir;
    LevelEdit edit;
    BITMAP *buffer;
    std::atomic<bool> stop{false};
};

TEST_F(EditPlay, PlayersDroppedIntoAColumnStandWhereTheyLand)
{
    open(true);
    Level level;
    level.load_level("play.lvl");
    const struct {
        long column;
        int row;
    } drops[] = {
        {8, 12},  // air from the top down to the water's surface
        {5, 12},  // ground from the top down to an exit
        {2, 11},  // a plant in row 12 stops the fall above it
    };
    for (const auto &drop : drops) {
        ASSERT_TRUE(PlayTest::start_in_column(level, drop.column)) << drop.column;
        for (const Player &player : level.players) {
            EXPECT_EQ(player.get_x(), static_cast<int>(drop.column) * 32 + 16);
            EXPECT_EQ(player.get_y(), drop.row * 32 + 16) << "column " << drop.column;
        }
    }
    EXPECT_FALSE(PlayTest::start_in_column(level, 10));
    EXPECT_FALSE(PlayTest::start_in_column(level, 40));
}

TEST_F(EditPlay, APlayTestThatCannotStartSaysWhy)
{
    open(false);
    EXPECT_NE(PlayTest(edit).cannot_start().find("no start"), std::string::npos);
    EXPECT_NE(PlayTest(edit, 10).cannot_start().find("column 10 has no free cell"),
              std::string::npos);
}

TEST_F(EditPlay, TheEndOfTheLevelEndsIt)
{
    open(true);
    const std::string ending = play(5);
    EXPECT_EQ(ending, "play-test: player 0 reached the exit at column 5 after 1 frame: score 0");
    // The level being edited is as it was.
    EXPECT_EQ(edit.row(12)[1], 'S');
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditPlay, AStopEndsIt)
{
    open(true);
    stop = true;
    EXPECT_EQ(play(PlayTest::FROM_START), "the play-test ended with the window's close button");
}

// After a play-test that ended by itself, only a key pressed after the end goes back to the
// editor: one held from play counts once it is let go and pressed again.
TEST(FreshKeyPress, OnlyAKeyPressedAfterTheEndCounts)
{
    struct Look {
        std::vector<int> down;  // the keys down at this look
        bool counts;
    };
    struct Case {
        const char *name;
        std::vector<int> held_at_end;
        std::vector<Look> looks;
    };
    const Case cases[] = {
        {"nothing pressed", {}, {{{}, false}, {{}, false}}},
        {"a key pressed after the end", {}, {{{}, false}, {{KEY_ESC}, true}}},
        {"a key held from play", {KEY_RIGHT}, {{{KEY_RIGHT}, false}, {{KEY_RIGHT}, false}}},
        {"held, let go", {KEY_RIGHT}, {{{KEY_RIGHT}, false}, {{}, false}}},
        {"held, let go, pressed again", {KEY_RIGHT}, {{{}, false}, {{KEY_RIGHT}, true}}},
        {"another key while one is held", {KEY_RIGHT, KEY_UP}, {{{KEY_RIGHT, KEY_ESC}, true}}},
        {"a key let go while another stays", {KEY_RIGHT, KEY_UP}, {{{KEY_UP}, false}}},
    };
    for (const Case &c : cases) {
        char keys[KEY_MAX] = {};
        for (int k : c.held_at_end) {
            keys[k] = 1;
        }
        FreshKeyPress press(keys);
        for (size_t i = 0; i < c.looks.size(); ++i) {
            std::fill(keys, keys + KEY_MAX, 0);
            for (int k : c.looks[i].down) {
                keys[k] = 1;
            }
            EXPECT_EQ(press.seen(keys), c.looks[i].counts) << c.name << ", look " << i;
        }
    }
}

// The editor's window is 800 pixels wide; a play-test shows the game's 640 x 480 frame, as
// Level::draw draws it on the game's screen, in the middle of it, and nothing of the level beside.
TEST_F(EditPlay, APlayTestShowsTheGamesFrameInTheMiddleOfTheWindow)
{
    open(true);
    // The companion lists the level's markers, so that the frame shows the plant.
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;
    BITMAP *window = create_bitmap_ex(24, 800, 600);
    clear_to_color(window, makecol(9, 9, 9));
    PlayTest test(edit, 5);
    const std::string ending = test.run(window, stop);
    ASSERT_EQ(ending, "play-test: player 0 reached the exit at column 5 after 1 frame: score 0");

    Level game;
    game.load_level("play.lvl");
    ASSERT_TRUE(PlayTest::start_in_column(game, 5));
    int inputs[2] = {0, 0};
    game.update(inputs);
    game.draw(buffer);
    int differing = 0;
    int beside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool in_view = x >= 80 && x < 720;
            if (!in_view) {
                beside += !test::same(test::pixel(window, x, y), {0, 0, 0});
                continue;
            }
            // The clock of the head-up display is the one yellow; it runs on the timer's ticks.
            const test::Rgb g = test::pixel(buffer, x - 80, y);
            if (!(g.r == 255 && g.g == 255 && g.b == 0)) {
                differing += getpixel(buffer, x - 80, y) != getpixel(window, x, y);
            }
        }
    }
    destroy_bitmap(window);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(beside, 0);
}

// A play-test plays the level with the marker set it has, as the map shows it: the plant that
// the companion misses is no plant (its cell, which has no image, stays black) until a save
// lists it.
TEST_F(EditPlay, APlayTestPlacesTheMarkersTheLevelLists)
{
    open(true);
    ASSERT_EQ(edit.marker_set(), "");
    BITMAP *window = create_bitmap_ex(24, 800, 600);
    const int plant_x = 80 + 2 * 32 + 16;
    const int plant_y = 12 * 32 + 16;
    PlayTest(edit, 5).run(window, stop);
    EXPECT_TRUE(test::pixel_is(window, plant_x, plant_y, {0, 0, 0}));
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;
    PlayTest(edit, 5).run(window, stop);
    EXPECT_TRUE(test::pixel_is(window, plant_x, plant_y, test::sprite_colour('3')));
    destroy_bitmap(window);
}

TEST_F(EditPlay, OnlyAPlayTestThatEndsByItselfHoldsItsLastFrame)
{
    open(true);
    PlayTest completed(edit, 5);
    completed.run(buffer, stop);
    EXPECT_TRUE(completed.ended_by_itself());
    stop = true;
    PlayTest stopped(edit);
    stopped.run(buffer, stop);
    EXPECT_FALSE(stopped.ended_by_itself());
}

}  // namespace
