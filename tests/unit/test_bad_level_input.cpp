// Level files as a hand edit can leave them: huge rows, bytes that are no tile codes, a marker set
// of every byte, paths too short for a companion. Each one loads, is drawn and is played for a
// while; the sanitizer build runs the same frames and fails on any fault behind them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/support.h"
#include "world/level.h"

namespace {

using Rows = std::vector<std::string>;

std::string level_text(const Rows &rows)
{
    std::string text;
    for (const std::string &row : rows) {
        text += row + "|";
    }
    return text;
}

// Both players walk, jump and throw, each with its own rhythm, and the frame is drawn after every
// update, as in the game.
const std::pair<int, int> INPUTS[] = {
    {INPUT_RIGHT, INPUT_LEFT},
    {INPUT_RIGHT | INPUT_JUMP, 0},
    {INPUT_RIGHT, INPUT_RIGHT | INPUT_FIRE},
    {INPUT_LEFT | INPUT_FIRE, INPUT_JUMP},
    {INPUT_RIGHT, INPUT_RIGHT},
};

class BadLevelInput : public testing::Test {
protected:
    void SetUp() override
    {
        test::write_test_media();
        level = std::make_unique<Level>();
        buffer = create_bitmap_ex(24, 640, 480);
        ASSERT_NE(buffer, nullptr);
    }
    void TearDown() override { destroy_bitmap(buffer); }

    // Draws the loaded level, then plays and draws frames with both players in play.
    void play(int frames)
    {
        level->draw(buffer);
        level->players[1].alive = true;
        for (int frame = 0; frame < frames; ++frame) {
            const auto &words = INPUTS[frame % std::size(INPUTS)];
            const int status = test::run_frame(*level, words.first, words.second);
            level->draw(buffer);
            if (status == LEVEL_COMPLETE) {
                break;
            }
        }
    }

    test::Rgb at(int x, int y) const { return test::pixel(buffer, x, y); }

    test::TempDir dir;
    std::unique_ptr<Level> level;
    BITMAP *buffer = nullptr;
};

const test::Rgb BLACK = {0, 0, 0};

// Eight MiB of cells in one row, with bananas all along it and a bouncer near its far end; the
// rows above are a single cell wide.
TEST_F(BadLevelInput, SeveralMebibytesInOneRow)
{
    const size_t width = 8u << 20;
    const size_t banana_spacing = 4096;
    Rows rows(MAP_ROWS, "A");
    std::string &ground_row = rows[13];
    ground_row.assign(width, 'A');
    for (size_t c = banana_spacing; c < width; c += banana_spacing) {
        ground_row[c] = 'B';
    }
    ground_row[width - 3] = '1';
    ground_row[1] = 'S';
    rows[14].assign(width, 'T');
    test::write_level("media/wide.lvl", rows, "SB1");

    level->load_level("media/wide.lvl");

    ASSERT_EQ(level->rows[13].size(), width);
    EXPECT_EQ(level->rows[13].find_first_not_of('A'), std::string::npos);
    ASSERT_EQ(level->bananas.size(), width / banana_spacing - 1);
    EXPECT_EQ(level->bananas.back().get_x(), test::centre(width - banana_spacing));
    ASSERT_EQ(level->enemies.size(), 1u);
    EXPECT_EQ(level->enemies[0]->get_x(), test::centre(width - 3));

    // Far along the row the view still finds its columns: ground top below, and nothing where
    // the one-cell rows above have long ended.
    level->players[0].set_position(test::centre(width - 40), test::centre(13));
    level->draw(buffer);
    EXPECT_TRUE(test::same(at(100, 14 * 32 + 16), test::tile_colour('T')));
    EXPECT_TRUE(test::same(at(100, 13 * 32 + 16), test::tile_colour('A')));
    EXPECT_TRUE(test::same(at(100, 5 * 32 + 16), BLACK));

    play(60);
}

// Positions are ints, so a cell whose centre an int cannot hold can never be reached or seen: a
// row longer than that is cut where the last such cell ends, markers beyond it included.
TEST_F(BadLevelInput, RowWiderThanPositionsCanReach)
{
    const long long last_cell = (INT_MAX - TILE_SIZE / 2) / TILE_SIZE;
    const size_t width = 70000000;
    ASSERT_GT(static_cast<long long>(width), last_cell + 1);
    Rows rows(MAP_ROWS, "AAAA");
    std::string &row = rows[13];
    row.assign(width, 'A');
    row[last_cell - 12] = 'S';
    row[last_cell] = 'B';
    row[last_cell + 1] = '1';
    row[width - 1] = '1';
    test::write_level("media/widest.lvl", rows, "SB1");

    level->load_level("media/widest.lvl");

    EXPECT_EQ(level->rows[13].size(), static_cast<size_t>(last_cell + 1));
    EXPECT_TRUE(level->enemies.empty());
    ASSERT_EQ(level->bananas.size(), 1u);
    EXPECT_EQ(level->bananas[0].get_x(), test::centre(last_cell));
    EXPECT_EQ(level->players[0].get_x(), test::centre(last_cell - 12));

    // Player 0 walks right along the outside below the row until the map ends; it picks up the
    // banana on the way and stops in the last cell, without its position wrapping.
    level->draw(buffer);
    std::vector<std::pair<int, int>> walk(40, {INPUT_RIGHT, 0});
    test::run_frames(*level, walk);
    level->draw(buffer);
    EXPECT_EQ(level->players[0].bananas_left(), 1);
    EXPECT_GE(level->players[0].get_x(), static_cast<int>(last_cell * TILE_SIZE));
}

// NUL bytes, line breaks and bytes of 0x80 and above are no tile codes: they stay in the map,
// are not drawn, and are neither air nor solid to whoever walks over them. A listed high byte is
// a marker like any other character.
TEST_F(BadLevelInput, NulAndHighBytesInTheRows)
{
    Rows rows(MAP_ROWS, std::string("AAAAAAAAAA\0\x80\xff", 13));
    rows[12] = std::string("S\0B\x80\xff\xfe\x9c\xc3\xa9\r\n1AAAA", 16);
    rows[13] = std::string("TTT\0TT\x80TTT\xffTTTTT", 16);
    rows[14] = std::string(16, '\0');
    test::write_level("media/bytes.lvl", rows, std::string("SB1\x9c", 4));

    level->load_level("media/bytes.lvl");

    EXPECT_EQ(level->rows[12], std::string("A\0A\x80\xff\xfe"
                                           "A\xc3\xa9\r\nAAAAA",
                                           16));
    EXPECT_EQ(level->rows[13], rows[13]);
    EXPECT_EQ(level->rows[14], rows[14]);
    EXPECT_EQ(level->bananas.size(), 1u);
    EXPECT_EQ(level->enemies.size(), 1u);

    level->draw(buffer);
    EXPECT_TRUE(test::same(at(0 * 32 + 16, 12 * 32 + 26), test::tile_colour('A')));
    EXPECT_TRUE(test::same(at(1 * 32 + 16, 12 * 32 + 26), BLACK));
    EXPECT_TRUE(test::same(at(3 * 32 + 16, 12 * 32 + 26), BLACK));
    EXPECT_TRUE(test::same(at(3 * 32 + 16, 13 * 32 + 16), BLACK));
    EXPECT_TRUE(test::same(at(4 * 32 + 16, 13 * 32 + 16), test::tile_colour('T')));

    play(40);
}

// A companion file with every byte value: only the bytes before its first '|' (0x7C) are the
// marker set. In rising order that is every byte below it, 'A' too, which must not make the
// loader find the air it writes again without end; in falling order, every byte above it.
TEST_F(BadLevelInput, CompanionListingEveryByte)
{
    std::string every_cell;
    for (int b = 0; b < 256; ++b) {
        if (b != '|') {
            every_cell += static_cast<char>(b);
        }
    }
    const size_t width = every_cell.size();
    Rows rows(MAP_ROWS, std::string(width, 'A'));
    rows[13] = every_cell;
    rows[14] = std::string(width, 'T');

    struct Case {
        const char *name;
        bool rising;
    };
    for (const Case &c : {Case{"rising", true}, Case{"falling", false}}) {
        SCOPED_TRACE(c.name);
        std::string companion;
        for (int i = 0; i < 256; ++i) {
            companion += static_cast<char>(c.rising ? i : 255 - i);
        }
        test::write_level("media/every.lvl", rows, "");
        test::write_file("media/every.inf", companion);
        level = std::make_unique<Level>();
        level->players[0].set_position(7, 7);

        level->load_level("media/every.lvl");

        const std::string &row = level->rows[13];
        ASSERT_EQ(row.size(), width);
        for (size_t p = 0; p < width; ++p) {
            const unsigned char original = static_cast<unsigned char>(every_cell[p]);
            const bool listed = c.rising ? original < '|' : original > '|';
            EXPECT_EQ(row[p], listed ? 'A' : every_cell[p]) << "cell " << p;
        }
        // 'T' is below '|': the ground goes too.
        EXPECT_EQ(level->rows[14], c.rising ? std::string(width, 'A') : rows[14]);
        // The cells of row 13 before '|' hold their own byte values.
        if (c.rising) {
            ASSERT_EQ(level->enemies.size(), 4u);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(level->enemies[k]->img, '1' + k);
                EXPECT_EQ(level->enemies[k]->get_x(), test::centre('1' + k));
            }
            ASSERT_EQ(level->bananas.size(), 1u);
            EXPECT_EQ(level->bananas[0].get_x(), test::centre('B'));
            EXPECT_EQ(level->players[0].get_x(), test::centre('S'));
        } else {
            EXPECT_TRUE(level->enemies.empty());
            EXPECT_TRUE(level->bananas.empty());
            EXPECT_EQ(level->players[0].get_x(), 7);
        }
        EXPECT_EQ(level->time_left, LEVEL_SECONDS);

        play(40);
    }
}

// A path too short for a companion file still loads its rows; every marker stays in the map
// unconverted and is walked over like any code without a meaning.
TEST_F(BadLevelInput, PathsTooShortForACompanion)
{
    Rows rows(MAP_ROWS, "AAAAAAAAAA");
    rows[13] = "AS1B2AAA3E";
    rows[14] = "TTTTTTTTTT";
    test::write_file("inf", "SB123|");
    for (const char *path : {"", "a", "ab"}) {
        SCOPED_TRACE(std::string("path \"") + path + "\"");
        if (*path) {
            test::write_file(path, level_text(rows));
        }
        level = std::make_unique<Level>();

        level->load_level(path);

        EXPECT_EQ(level->rows[13], *path ? rows[13] : "");
        EXPECT_TRUE(level->enemies.empty());
        EXPECT_TRUE(level->bananas.empty());
        EXPECT_EQ(level->time_left, LEVEL_SECONDS);

        level->players[0].set_position(test::centre(0), test::centre(13));
        play(40);
    }
}

}  // namespace
