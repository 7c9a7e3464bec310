#ifndef TESTS_SUPPORT_SUPPORT_H
#define TESTS_SUPPORT_SUPPORT_H

#include <string>
#include <vector>

struct BITMAP;
class Enemy;
class Level;

namespace test {

// A fresh temporary directory that the test works in; the previous working directory is
// restored and the directory removed when it goes.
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

// Writes a level file of the given rows (each ended by '|', all on one line) and its companion
// file with the marker set, e.g. write_level("media/t.lvl", rows, "SB14").
void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers);

// Fifteen rows: the given ones at the bottom, rows of air above them, all as wide as the widest
// given row.
std::vector<std::string> rows_at_bottom(const std::vector<std::string> &bottom_rows);

// Writes media/ with tiles and sprites of single known colours (see colours below) and silent
// samples, so that drawing tests can tell images apart by their pixels.
void write_test_media(const std::string &dir = "media");

// The colours of the test media, as makecol arguments.
struct Rgb {
    int r, g, b;
};
Rgb tile_colour(char code);    // 'L', 'T', 'A', 'W', 'V', 'S', 'E', 'M'
Rgb sprite_colour(char code);  // '0', 'B', 'N', '1', '2', '3', '4'
// Size of each test sprite; the tiles are 32 x 32.
const int TEST_SPRITE_W = 20;
const int TEST_SPRITE_H = 20;

// The pixel at (x, y) of a bitmap as red, green and blue.
Rgb pixel(BITMAP *bitmap, int x, int y);
bool same(Rgb a, Rgb b);
// How many pixels of the screen-sized area at the top left differ between two bitmaps.
int differing_pixels(BITMAP *a, BITMAP *b);

// Runs Level::update frame by frame the way the game loop paces frames: before each frame ticks
// is advanced by 11. Each element of inputs is the pair of input words for one frame. Stops early
// when a frame returns anything but PLAY_ON; returns the statuses of the frames run.
std::vector<int> run_frames(Level &level, const std::vector<std::pair<int, int>> &inputs);
// The same with one input word for player 0 (player 1 gets 0), repeated for a number of frames.
std::vector<int> run_frames(Level &level, int input0, int frame_count);

}  // namespace test

#endif
