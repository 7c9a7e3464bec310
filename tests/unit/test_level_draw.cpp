// Drawing a frame: the scrolled tile view, bananas, enemies, players and the head-up display.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using test::Rgb;

const Rgb BLACK = {0, 0, 0};
const Rgb YELLOW = {255, 255, 0};

// Six tiles of six colours: a column drawn one place off shows the wrong colour.
const std::string PATTERN = "LTWVEM";
const int FIRST_TILE_ROW = 10;
const int MAP_WIDTH = 50;

char code_at(int row, int column)
{
    return PATTERN[(column + row) % PATTERN.size()];
}

// A working directory with the test media, made before the level loads them.
struct MediaDir {
    MediaDir() { test::write_test_media(); }
    test::TempDir dir;
};

class DrawTest : public testing::Test {
protected:
    DrawTest()
    {
        // The rows above FIRST_TILE_ROW stay empty, so that the head-up display and the
        // sprites drawn there stand on a cleared background.
        for (int r = FIRST_TILE_ROW; r < MAP_ROWS; ++r) {
            for (int c = 0; c < MAP_WIDTH; ++c) {
                level.rows[r] += code_at(r, c);
            }
        }
        level.time_left = 120.0;
        follow(100);
    }
    ~DrawTest() override
    {
        destroy_bitmap(buffer);
        destroy_bitmap(reference);
    }

    // Player 0 alive at x, everybody well away from the head-up display.
    void follow(int x)
    {
        level.players[0].alive = true;
        level.players[0].set_position(x, 200);
        level.players[1].alive = false;
        level.players[1].set_position(x, 250);
    }

    void draw()
    {
        clear_to_color(buffer, makecol24(1, 2, 3));  // what the previous frame left
        level.draw(buffer);
    }

    void expect_pixel(int x, int y, Rgb expected) const
    {
        EXPECT_TRUE(test::pixel_is(buffer, x, y, expected));
    }

    // The screen column x shows map column `column` in every tile row; -1: nothing there.
    void expect_column(int x, int column) const
    {
        for (int r = FIRST_TILE_ROW; r < MAP_ROWS; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            expect_pixel(x, r * 32 + 5, column < 0 ? BLACK : test::tile_colour(code_at(r, column)));
        }
    }

    // The drawn text, compared with the same text drawn on its own into a cleared bitmap, over
    // the area x0..x1, y0..y1.
    void expect_texts(const std::vector<std::pair<std::pair<int, int>, std::string>> &texts, int x0,
                      int y0, int x1, int y1) const
    {
        clear_bitmap(reference);
        for (const auto &text : texts) {
            textprintf_ex(reference, font, text.first.first, text.first.second,
                          makecol(255, 255, 0), -1, "%s", text.second.c_str());
        }
        int differences = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (!test::same(test::pixel(buffer, x, y), test::pixel(reference, x, y))) {
                    ++differences;
                }
            }
        }
        EXPECT_EQ(differences, 0) << "pixels that differ from the text drawn on its own";
    }

    void expect_icon(int k, bool shown) const
    {
        const int line = 64 + 32 * k;
        const Rgb colour = shown ? test::sprite_colour('B') : BLACK;
        expect_pixel(32, line, colour);
        expect_pixel(22, line - 10, colour);
        expect_pixel(41, line + 9, colour);
    }

    MediaDir media;
    Level level;
    BITMAP *buffer = create_bitmap_ex(24, 640, 480);
    BITMAP *reference = create_bitmap_ex(24, 640, 480);
};

struct View {
    int player_x;
    int player_screen_x;                       // -1: the player is out of the view
    std::vector<std::pair<int, int>> columns;  // screen x, map column shown there (-1 none)
};

const View VIEWS[] = {
    // Scroll 0: column 0 at x 0, column 19 the last that fits.
    {100, 100, {{0, 0}, {31, 0}, {32, 1}, {607, 18}, {608, 19}, {639, 19}}},
    // Scroll 10: column 0 from x -10; the partly visible column 20 is drawn too.
    {330, 320, {{0, 0}, {21, 0}, {22, 1}, {629, 19}, {630, 20}, {639, 20}}},
    // Scroll 680: columns 21 to 41, column 21 from x -8.
    {1000, 320, {{0, 21}, {23, 21}, {24, 22}, {631, 40}, {632, 41}, {639, 41}}},
    // Scroll 1680: past the end of every row; the view goes on scrolling all the same.
    {2000, 320, {{0, -1}, {320, -1}, {639, -1}}},
};

TEST_F(DrawTest, ViewFollowsThePlayer)
{
    for (const View &view : VIEWS) {
        SCOPED_TRACE("player at x " + std::to_string(view.player_x));
        follow(view.player_x);
        draw();
        for (const auto &column : view.columns) {
            SCOPED_TRACE("screen x " + std::to_string(column.first));
            expect_column(column.first, column.second);
        }
        expect_pixel(view.player_screen_x, 200, test::sprite_colour('0'));
        // Above the tile rows nothing but the player and the display is drawn.
        expect_pixel(view.player_screen_x + 11, 200, BLACK);
        expect_pixel(600, 300, BLACK);
    }
}

struct RowEnd {
    int row;
    int length;
    int player_x;
    int last_drawn_x;  // -1: nothing of the row is drawn
};

TEST_F(DrawTest, EachRowStopsAtItsOwnEnd)
{
    const RowEnd cases[] = {
        {10, 5, 100, 159},    // ends inside the view
        {11, 21, 100, 639},   // ends with the partly visible column
        {12, 20, 330, 629},   // ends just before it
        {10, 5, 1000, -1},    // shorter than the first column
        {11, 21, 1000, -1},   // ends right before the first column
        {12, 22, 1000, 23},   // only the first column, partly visible
        {13, 30, 1000, 279},  // column 29 ends at x 279
        {14, 0, 100, -1},     // empty
    };
    for (const RowEnd &c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " of length " + std::to_string(c.length) +
                     ", player at x " + std::to_string(c.player_x));
        const std::string full = level.rows[c.row];
        level.rows[c.row].resize(c.length);
        follow(c.player_x);
        draw();
        const int y = c.row * 32 + 20;
        for (int x = 0; x < 640; ++x) {
            const Rgb seen = test::pixel(buffer, x, y);
            if (x <= c.last_drawn_x) {
                ASSERT_FALSE(test::same(seen, BLACK)) << "x " << x;
            } else {
                ASSERT_TRUE(test::same(seen, BLACK)) << "x " << x;
            }
        }
        level.rows[c.row] = full;
    }
}

// Unlisted markers, line breaks and bytes with the high bit set have no image: their cells stay
// cleared, and the cells after them are drawn as usual.
TEST_F(DrawTest, CellsWithoutAnImageAreNotDrawn)
{
    std::string row = "L";
    for (char c :
         {'1', 'Q', 'B', '0', '\n', '\r', '\0', static_cast<char>(0x80), static_cast<char>(0xff)}) {
        row += c;
    }
    row += "T";
    level.rows[12] = row;
    level.rows[13] = std::string(row.size(), static_cast<char>(0xc3));
    draw();
    const int y = 12 * 32 + 16;
    expect_pixel(16, y, test::tile_colour('L'));
    for (size_t c = 1; c + 1 < row.size(); ++c) {
        expect_pixel(static_cast<int>(c) * 32 + 16, y, BLACK);
    }
    expect_pixel(static_cast<int>(row.size() - 1) * 32 + 16, y, test::tile_colour('T'));
    expect_pixel(16, 13 * 32 + 16, BLACK);
}

TEST_F(DrawTest, BananasAndEnemiesMoveWithTheView)
{
    follow(330);  // scroll 10
    Banana lying;
    lying.set_position(200, 280);
    Banana thrown = level.thrown_banana;
    thrown.set_position(260, 280);
    level.bananas = {lying, thrown};
    level.enemies.push_back(std::make_unique<Bouncer>());
    level.enemies.push_back(std::make_unique<Ufo>());
    level.enemies.push_back(std::make_unique<Plant>());
    level.enemies.push_back(std::make_unique<Fish>());
    const int enemy_x[] = {100, 150, 400, 450};
    for (size_t i = 0; i < level.enemies.size(); ++i) {
        level.enemies[i]->set_position(enemy_x[i], 140);
    }
    draw();

    expect_pixel(190, 280, test::sprite_colour('B'));
    expect_pixel(180, 280, test::sprite_colour('B'));
    expect_pixel(179, 280, BLACK);
    expect_pixel(199, 280, test::sprite_colour('B'));
    expect_pixel(200, 280, BLACK);
    expect_pixel(250, 280, test::sprite_colour('N'));
    const char kinds[] = {'1', '2', '3', '4'};
    for (size_t i = 0; i < 4; ++i) {
        expect_pixel(enemy_x[i] - 10, 140, test::sprite_colour(kinds[i]));
    }
}

struct Clock {
    double time_left;
    const char *shown;
};

const Clock CLOCKS[] = {
    {120.0, "2:00"}, {119.99, "1:59"}, {61.0, "1:01"}, {59.999, "0:59"},
    {5.5, "0:05"},   {0.0, "0:00"},    {-0.4, "0:00"}, {600.0, "10:00"},
};

TEST_F(DrawTest, TimeLeftInMinutesAndSeconds)
{
    for (const Clock &clock : CLOCKS) {
        SCOPED_TRACE(clock.time_left);
        level.time_left = clock.time_left;
        draw();
        expect_texts({{{16, 32}, std::string("TIME LEFT: ") + clock.shown}}, 0, 26, 639, 45);
    }
}

TEST_F(DrawTest, ScoreText)
{
    for (unsigned score : {0u, 7u, 123456u}) {
        SCOPED_TRACE(score);
        level.score = score;
        draw();
        expect_texts({{{16, 16}, "SCORE: " + std::to_string(score)}}, 0, 0, 639, 25);
    }
}

TEST_F(DrawTest, EachLivingPlayerShowsItsBananas)
{
    level.players[1].alive = true;
    level.players[0].banana_count = 3;
    level.players[1].banana_count = 12;
    draw();
    expect_icon(0, true);
    expect_icon(1, true);
    expect_texts({{{64, 64}, "x 3"}, {{64, 96}, "x 12"}}, 50, 50, 639, 120);
    expect_pixel(100, 200, test::sprite_colour('0'));
    expect_pixel(100, 250, test::sprite_colour('0'));
}

TEST_F(DrawTest, PlayerWithoutBananasShowsTheIconAndZero)
{
    draw();
    expect_icon(0, true);
    expect_icon(1, false);
    expect_texts({{{64, 64}, "x 0"}}, 50, 50, 639, 120);
}

// With player 0 out of play the view follows player 1, whose display line is the second one.
TEST_F(DrawTest, OnlyPlayerOneAlive)
{
    level.players[0].alive = false;
    level.players[0].set_position(400, 200);
    level.players[1].alive = true;
    level.players[1].set_position(330, 250);
    level.players[1].banana_count = 2;
    draw();
    expect_column(21, 0);  // scroll 10
    expect_column(22, 1);
    expect_pixel(320, 250, test::sprite_colour('0'));
    expect_pixel(390, 200, BLACK);  // where player 0 would be
    expect_icon(0, false);
    expect_icon(1, true);
    expect_texts({{{64, 96}, "x 2"}}, 50, 50, 639, 120);
}

// Nobody in play, the last frame of a game: the view stays on player 0, and no player sprite,
// icon or banana count is drawn.
TEST_F(DrawTest, NobodyAlive)
{
    level.players[0].alive = false;
    level.players[0].set_position(1000, 200);
    level.players[1].alive = false;
    level.players[1].set_position(900, 250);
    draw();
    expect_column(0, 21);  // scroll 680
    expect_column(24, 22);
    expect_pixel(320, 200, BLACK);
    expect_pixel(220, 250, BLACK);
    expect_icon(0, false);
    expect_icon(1, false);
    expect_texts({}, 50, 50, 639, 120);
    expect_texts({{{16, 16}, "SCORE: 0"}, {{16, 32}, "TIME LEFT: 2:00"}}, 0, 0, 639, 45);
}

// Later things are painted over earlier ones: enemies over bananas, the texts over both, each
// player over the texts, and player 1 over player 0's icon while player 0 is under player 1's.
TEST_F(DrawTest, PaintingOrder)
{
    // A pixel of the "S" of "SCORE", found in the text drawn on its own.
    clear_bitmap(reference);
    textprintf_ex(reference, font, 16, 16, makecol(255, 255, 0), -1, "SCORE: 0");
    int text_x = -1;
    int text_y = -1;
    for (int y = 16; y < 24 && text_x < 0; ++y) {
        for (int x = 16; x < 24 && text_x < 0; ++x) {
            if (test::same(test::pixel(reference, x, y), YELLOW)) {
                text_x = x;
                text_y = y;
            }
        }
    }
    ASSERT_GE(text_x, 0);

    Banana banana;
    banana.set_position(text_x, text_y);
    level.bananas.push_back(banana);
    level.enemies.push_back(std::make_unique<Ufo>());
    level.enemies.back()->set_position(text_x + 6, text_y);
    level.players[0].set_position(36, 100);  // over player 1's icon
    level.players[1].alive = true;
    level.players[1].set_position(40, 70);  // over player 0's icon
    level.players[1].schizo(5, 0, '3');     // drawn with the plant's look
    draw();

    expect_pixel(text_x, text_y, YELLOW);
    // Above the text the banana and the ufo show alone and, where they overlap, the ufo.
    expect_pixel(text_x - 8, 12, test::sprite_colour('B'));
    expect_pixel(text_x + 12, 12, test::sprite_colour('2'));
    expect_pixel(text_x, 12, test::sprite_colour('2'));
    expect_pixel(40, 70, test::sprite_colour('3'));
    expect_pixel(36, 100, test::sprite_colour('B'));
    expect_pixel(45, 108, test::sprite_colour('0'));
}

// Without a media folder every image is missing: nothing but the texts is drawn.
TEST(DrawWithoutMedia, DrawsTheTextsOnly)
{
    test::TempDir dir;
    Level level;
    test::write_level("media/t.lvl", test::rows_at_bottom({"LLLLBL1LLLLLLLLLLLLLLLLLLL"}), "B1S");
    level.load_level("media/t.lvl");
    level.players[1].alive = true;
    level.players[0].banana_count = 4;
    BITMAP *buffer = create_bitmap_ex(24, 640, 480);
    BITMAP *reference = create_bitmap_ex(24, 640, 480);
    clear_to_color(buffer, makecol24(1, 2, 3));
    level.draw(buffer);

    clear_bitmap(reference);
    const int yellow = makecol(255, 255, 0);
    textprintf_ex(reference, font, 16, 16, yellow, -1, "SCORE: 0");
    textprintf_ex(reference, font, 16, 32, yellow, -1, "TIME LEFT: 2:00");
    textprintf_ex(reference, font, 64, 64, yellow, -1, "x 4");
    textprintf_ex(reference, font, 64, 96, yellow, -1, "x 0");
    int differences = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            differences += !test::same(test::pixel(buffer, x, y), test::pixel(reference, x, y));
        }
    }
    EXPECT_EQ(differences, 0);
    destroy_bitmap(reference);
    destroy_bitmap(buffer);
}

}  // namespace
