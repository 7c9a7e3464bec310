// The editor's map against the game's own drawing: for the 640 pixels that both show, the map
// drawn from the level being edited is, pixel for pixel, the frame Level::draw draws once the
// game has loaded the saved level, at the same scroll.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "edit/problems.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

const int GAME_WIDTH = 640;
const int EDITOR_WIDTH = 800;
const int MAP_HEIGHT = MAP_ROWS * TILE_SIZE;
const int YELLOW = 0xffff00;

// Tiles of every kind, every marker, a fish in the water, cells without an image (a line
// break, a 'Z'), a marker at the right edge of a view, and rows that end early.
std::vector<std::string> test_rows()
{
    std::vector<std::string> rows(MAP_ROWS, std::string(60, 'A'));
    const std::string pattern = "LTWVEMA";
    for (int r = 1; r < 9; ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            rows[r][c] = pattern[(c * 3 + r) % pattern.size()];
        }
    }
    rows[3][4] = 'Z';
    rows[4][7] = '\n';
    rows[10] = "AB1A2A3AABAAAAAAAAAB1AAAAAAAAAAAAAAAAAAAA2BAAAAAAAAAAAAAAA3";
    rows[11] = std::string(25, 'A');  // ends inside most views
    rows[12] = std::string(19, 'A') + "B" + std::string(20, 'A') + "13";
    rows[13] = std::string(60, 'V');
    rows[13][21] = '4';
    rows[13][40] = '4';
    rows[14] = std::string(60, 'W');
    rows[0] = "";
    return rows;
}

// A working directory with the test media, made before any Level loads them.
struct MediaDir {
    MediaDir() { test::write_test_media(); }
    test::TempDir dir;
};

class EditView : public testing::Test {
protected:
    EditView()
    {
        media = std::make_unique<Level>();
        game_frame = create_bitmap_ex(24, GAME_WIDTH, 480);
        editor_frame = create_bitmap_ex(24, EDITOR_WIDTH, 600);
    }
    ~EditView() override
    {
        destroy_bitmap(game_frame);
        destroy_bitmap(editor_frame);
    }

    // Saves the rows through the editor and loads them into a game Level.
    void save_and_load(const std::vector<std::string> &rows)
    {
        test::write_level("view.lvl", rows, "");
        edit.open("view.lvl");
        std::string error;
        edit.paint(0, 0, edit.row(0).empty() ? 'A' : edit.row(0)[0]);
        ASSERT_TRUE(edit.save(error)) << error;
        // The paint above grew the empty row 0 to one cell of air; the game sees the same.
        game.load_level("view.lvl");
    }

    // Pixels of the map that differ, leaving out the text of the head-up display (the one
    // yellow in these pictures) and the boxes given.
    int differing(int scroll, const std::vector<std::array<int, 4>> &skipped = {})
    {
        clear_to_color(game_frame, makecol(1, 2, 3));
        clear_to_color(editor_frame, makecol(4, 5, 6));
        game.draw(game_frame);
        draw_map(editor_frame, *media, edit, scroll, EDITOR_WIDTH);
        int count = 0;
        for (int y = 0; y < MAP_HEIGHT; ++y) {
            for (int x = 0; x < GAME_WIDTH; ++x) {
                bool skip = false;
                for (const auto &box : skipped) {
                    skip = skip || (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]);
                }
                const int seen = getpixel(game_frame, x, y);
                const test::Rgb g = test::pixel(game_frame, x, y);
                if (skip || (g.r == 255 && g.g == 255 && g.b == 0)) {
                    continue;
                }
                count += seen != getpixel(editor_frame, x, y);
            }
        }
        return count;
    }

    MediaDir dir;
    std::unique_ptr<Level> media;
    Level game;
    LevelEdit edit;
    BITMAP *game_frame = nullptr;
    BITMAP *editor_frame = nullptr;
};

TEST_F(EditView, TheMapIsTheGamesFrameAtEveryScroll)
{
    save_and_load(test_rows());
    ASSERT_EQ(game.enemies.size(), 10u);
    // Nobody in play: the view follows player 0 wherever it is put, and no player is drawn.
    game.players[0].alive = false;
    game.players[1].alive = false;
    for (int scroll : {0, 10, 32, 100, 680, 1000, 1300}) {
        game.players[0].set_position(scroll + GAME_WIDTH / 2, 200);
        EXPECT_EQ(differing(scroll), 0) << "scroll " << scroll;
    }
}

TEST_F(EditView, TheStartShowsThePlayerWhereTheGamePutsIt)
{
    std::vector<std::string> rows = test_rows();
    rows[12][30] = 'S';
    save_and_load(rows);
    game.players[1].alive = false;
    ASSERT_TRUE(game.players[0].alive);
    const int scroll = game.players[0].get_x() - GAME_WIDTH / 2;
    ASSERT_GT(scroll, 0);
    // The banana icon of the head-up display is no part of the map.
    const int icon = 12;
    EXPECT_EQ(differing(scroll, {{32 - icon, 64 - icon, 32 + icon, 64 + icon}}), 0);
}

// A level as someone else left it: its companion lists a non-marker ('E', which the loader turns
// into air) and misses most of the markers the map holds, and the map has two starts. Before any
// save the editor shows it as the game does: the unlisted markers as the cells they are (no
// image: nothing), the exits gone, the players on the start the loader puts them on; and its
// checks report each unlisted marker.
TEST_F(EditView, AMarkerTheCompanionMissesShowsAsTheGameDrawsIt)
{
    std::vector<std::string> rows = test_rows();
    rows[12][5] = 'S';
    rows[12][30] = 'S';
    rows[9] = std::string(60, 'E');
    test::write_level("view.lvl", rows, "B2SE");
    edit.open("view.lvl");
    game.load_level("view.lvl");
    game.players[1].alive = false;
    ASSERT_EQ(game.players[0].get_x(), 30 * 32 + 16);
    // The banana icon of the head-up display is no part of the map.
    EXPECT_EQ(differing(30 * 32 + 16 - GAME_WIDTH / 2, {{20, 52, 44, 76}}), 0);
    // Elsewhere, with nobody in play: the view follows player 0 wherever it is put.
    game.players[0].alive = false;
    for (int scroll : {0, 1300}) {
        game.players[0].set_position(scroll + GAME_WIDTH / 2, 200);
        EXPECT_EQ(differing(scroll), 0) << "scroll " << scroll;
    }
    std::string problems;
    for (const FoundProblem &problem : find_problems(edit)) {
        problems += problem.text + "\n";
    }
    for (const char *unlisted : {"marker '1' is not listed", "marker '3' is not listed",
                                 "marker '4' is not listed", "'E'"}) {
        EXPECT_NE(problems.find(unlisted), std::string::npos) << unlisted << " in\n" << problems;
    }
}

TEST_F(EditView, NothingIsDrawnBeyondTheMap)
{
    save_and_load(test_rows());
    // The rows end at column 60, at x 1920; past them the map is cleared, as the game clears its
    // frame, and below the map nothing is touched.
    clear_to_color(editor_frame, makecol(4, 5, 6));
    draw_map(editor_frame, *media, edit, 1300, EDITOR_WIDTH);
    EXPECT_TRUE(test::same(test::pixel(editor_frame, 700, 300), {0, 0, 0}));
    EXPECT_TRUE(test::same(test::pixel(editor_frame, 100, MAP_HEIGHT), {4, 5, 6}));
    EXPECT_TRUE(test::same(test::pixel(editor_frame, 799, 599), {4, 5, 6}));
    // A view of 800 pixels shows 25 columns: column 24 ends at the right edge.
    clear_to_color(editor_frame, makecol(4, 5, 6));
    draw_map(editor_frame, *media, edit, 0, EDITOR_WIDTH);
    EXPECT_TRUE(test::same(test::pixel(editor_frame, 799, 14 * 32 + 5), test::tile_colour('W')));
}

}  // namespace
