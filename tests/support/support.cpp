#include "tests/support/support.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "app/helper.h"
#include "world/level.h"

namespace test {

TempDir::TempDir()
{
    char pattern[] = "/tmp/peelrun-test-XXXXXX";
    const char *made = mkdtemp(pattern);
    path_ = made ? made : "/tmp";
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string &path, const std::string &content)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
}

void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers)
{
    std::string level;
    for (const std::string &row : rows) {
        level += row + "|";
    }
    write_file(path, level);
    write_file(path.substr(0, path.size() - 3) + "inf", markers + "|");
}

std::vector<std::string> rows_at_bottom(const std::vector<std::string> &bottom_rows)
{
    size_t width = 0;
    for (const std::string &row : bottom_rows) {
        width = std::max(width, row.size());
    }
    std::vector<std::string> rows(MAP_ROWS - bottom_rows.size(), std::string(width, 'A'));
    rows.insert(rows.end(), bottom_rows.begin(), bottom_rows.end());
    return rows;
}

namespace {

struct Image {
    char code;
    const char *file;
    Rgb colour;
};

const Image TILES[] = {
    {'L', "ground.tga", {120, 60, 10}},  {'T', "grnd_top.tga", {0, 160, 0}},
    {'A', "air.tga", {100, 150, 250}},   {'W', "water.tga", {0, 0, 200}},
    {'V', "wtr_top.tga", {0, 100, 220}}, {'E', "end.tga", {250, 250, 250}},
    {'M', "vorlain.tga", {200, 0, 200}},
};

const Image SPRITES[] = {
    {'0', "player.tga", {255, 128, 0}},   {'B', "banana.tga", {255, 230, 0}},
    {'N', "ban_grnd.tga", {180, 170, 0}}, {'1', "bouncer.tga", {200, 0, 0}},
    {'2', "ufo.tga", {150, 150, 150}},    {'3', "plant.tga", {0, 90, 0}},
    {'4', "fish.tga", {0, 200, 200}},
};

const char *SOUNDS[] = {"banana.wav",   "splash.wav", "death.wav",
                        "banana_p.wav", "jump.wav",   "h_score.wav"};

void save_image(const std::string &path, int w, int h, Rgb colour)
{
    BITMAP *bitmap = create_bitmap_ex(24, w, h);
    clear_to_color(bitmap, makecol24(colour.r, colour.g, colour.b));
    save_bitmap(path.c_str(), bitmap, nullptr);
    destroy_bitmap(bitmap);
}

// A short silent 8-bit mono PCM WAV file.
void save_silence(const std::string &path)
{
    const int samples = 100;
    std::string wav = "RIFF";
    auto put32 = [&wav](unsigned v) {
        for (int i = 0; i < 4; ++i) {
            wav += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    auto put16 = [&wav](unsigned v) {
        wav += static_cast<char>(v & 0xff);
        wav += static_cast<char>((v >> 8) & 0xff);
    };
    put32(36 + samples);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);      // PCM
    put16(1);      // mono
    put32(11025);  // samples a second
    put32(11025);  // bytes a second
    put16(1);      // block size
    put16(8);      // bits a sample
    wav += "data";
    put32(samples);
    wav += std::string(samples, static_cast<char>(128));
    write_file(path, wav);
}

Rgb find_colour(const Image *images, size_t count, char code)
{
    for (size_t i = 0; i < count; ++i) {
        if (images[i].code == code) {
            return images[i].colour;
        }
    }
    return {0, 0, 0};
}

}  // namespace

void write_test_media(const std::string &dir)
{
    std::filesystem::create_directories(dir);
    for (const Image &tile : TILES) {
        save_image(dir + "/" + tile.file, 32, 32, tile.colour);
    }
    for (const Image &sprite : SPRITES) {
        save_image(dir + "/" + sprite.file, TEST_SPRITE_W, TEST_SPRITE_H, sprite.colour);
    }
    for (const char *sound : SOUNDS) {
        save_silence(dir + "/" + sound);
    }
}

// 'S' is drawn with the air image.
Rgb tile_colour(char code)
{
    return find_colour(TILES, std::size(TILES), code == 'S' ? 'A' : code);
}

Rgb sprite_colour(char code)
{
    return find_colour(SPRITES, std::size(SPRITES), code);
}

Rgb pixel(BITMAP *bitmap, int x, int y)
{
    const int c = getpixel(bitmap, x, y);
    const int depth = bitmap_color_depth(bitmap);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

bool same(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int count = 0;
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            if (!same(pixel(a, x, y), pixel(b, x, y))) {
                ++count;
            }
        }
    }
    return count;
}

std::vector<int> run_frames(Level &level, const std::vector<std::pair<int, int>> &inputs)
{
    std::vector<int> statuses;
    for (const auto &frame : inputs) {
        ticks = ticks + 11;
        int words[2] = {frame.first, frame.second};
        const int status = level.update(words);
        statuses.push_back(status);
        if (status != PLAY_ON) {
            break;
        }
    }
    return statuses;
}

std::vector<int> run_frames(Level &level, int input0, int frame_count)
{
    return run_frames(level, std::vector<std::pair<int, int>>(frame_count, {input0, 0}));
}

}  // namespace test
