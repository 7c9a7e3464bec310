#ifndef TESTS_SUPPORT_SUPPORT_H
#define TESTS_SUPPORT_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

struct BITMAP;
class Level;
class LevelEdit;

namespace test {

// The helpers that make files throw std::runtime_error with the reason when they cannot: the test
// framework reports it as the test's failure and the test goes no further.

// A fresh temporary directory under $TMPDIR (or /tmp) that the test works in; the previous
// working directory is restored and the directory removed when it goes. When no directory can
// be made, the constructor throws, so the test fails at once instead of working, and removing
// what it made, in a directory that is not its own.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

void write_file(const std::string &path, const std::string &content);
// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string &path);

// A file of the given size that holds nothing but NUL bytes and costs no disk (a sparse file,
// made with truncate).
void write_sparse_file(const std::string &path, long long size);

// While it lives, the process may map at most `budget` bytes more than it has mapped now: its
// soft limit on the address space (RLIMIT_AS) is lowered to that, and raised back when it goes.
// An allocation past the budget fails (std::bad_alloc), so a test that runs code under it shows
// that the code keeps to the budget however large its input. Under AddressSanitizer, whose shadow
// memory alone takes terabytes of address space, it limits nothing, and active() is false.
class AddressSpaceBudget {
public:
    explicit AddressSpaceBudget(long long budget);
    ~AddressSpaceBudget();
    AddressSpaceBudget(const AddressSpaceBudget &) = delete;
    AddressSpaceBudget &operator=(const AddressSpaceBudget &) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    unsigned long long old_limit_ = 0;
};

// Writes a level file of the given rows (each ended by '|', all on one line) and its companion
// file with the marker set, e.g. write_level("media/t.lvl", rows, "SB14").
void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers);

// Fifteen rows: the given ones at the bottom, rows of air above them, all as wide as the widest
// given row.
std::vector<std::string> rows_at_bottom(const std::vector<std::string> &bottom_rows);

// The centre of a cell, in pixels, along either axis: where the loader places what a marker
// stands for.
int centre(long long cell);

// Fills a neighbourhood from a picture of it: picture[row][column], rows above/own/below,
// columns left/own/right, as the map reads.
void fill_env(char (*env)[3], const std::vector<std::string> &picture);

// Writes a silent WAV file of the given number of samples.
void write_silence(const std::string &path, int samples);

// Writes every file of the game's media table into dir (the table's "media/" replaced by it):
// tiles and sprites of single colours, one colour for each file (see tile_colour below), and
// silent samples, so that drawing tests can tell images apart by their pixels.
void write_test_media(const std::string &dir = "media");

// The colours of the test media, as makecol arguments.
struct Rgb {
    int r, g, b;
};
// The colour of the file the media table gives a tile or sprite code; black for a code that
// has none. Codes that share a file ('A' and 'S') share its colour.
Rgb tile_colour(char code);
Rgb sprite_colour(char code);
// Size of each test sprite; the tiles are 32 x 32.
const int TEST_SPRITE_W = 20;
const int TEST_SPRITE_H = 20;

// The pixel at (x, y) of a bitmap as red, green and blue.
Rgb pixel(BITMAP *bitmap, int x, int y);
bool same(Rgb a, Rgb b);
// "r,g,b", for messages.
std::string describe(Rgb c);
// Whether the pixel at (x, y) has the expected colour, with both colours in the message:
// EXPECT_TRUE(test::pixel_is(buffer, x, y, colour)). Inline, so that the fuzz target, which
// shares this support without the test framework's library, does not need it.
inline testing::AssertionResult pixel_is(BITMAP *bitmap, int x, int y, Rgb expected)
{
    const Rgb seen = pixel(bitmap, x, y);
    if (same(seen, expected)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(seen)
                                       << ", expected " << describe(expected);
}
// Whether a bitmap shows the text drawn with Allegro's font at (x, y), its top left corner, in
// the colour: glyph for glyph, every pixel of the text's box in that colour exactly where a
// glyph is.
bool shows_text(BITMAP *bitmap, int x, int y, Rgb colour, const std::string &text);
// How many pixels of the screen-sized area at the top left differ between two bitmaps.
int differing_pixels(BITMAP *a, BITMAP *b);

// Empties the keyboard buffer and says how many key presses it held.
int keys_left();

// Moves ticks on by FRAME_TICKS, as between two frames of the game loop that follow each other
// without delay.
void next_frame_due();
// One frame as the game loop paces it, on the global ticks that the tests set: step_frame
// (world/frame_step.h), which moves ticks on as next_frame_due does and then runs Level::update
// with both players' input words. Returns the frame's status.
int run_frame(Level &level, int input0, int input1 = 0);

// Runs frame by frame with run_frame. Each element of inputs is the pair of input words for
// one frame. Stops early when a frame returns anything but PLAY_ON; returns the statuses of the
// frames run.
std::vector<int> run_frames(Level &level, const std::vector<std::pair<int, int>> &inputs);
// The same with one input word for player 0 (player 1 gets 0), repeated for a number of frames.
std::vector<int> run_frames(Level &level, int input0, int frame_count);

// The fifteen rows of a level in the editor, and how many of its cells hold a code.
std::vector<std::string> rows_of(const LevelEdit &edit);
int count_of(const LevelEdit &edit, char code);

}  // namespace test

#endif
