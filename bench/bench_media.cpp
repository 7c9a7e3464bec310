#include "bench/bench_media.h"

#include <allegro.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace bench {

namespace {

struct Image {
    const char *file;
    int r, g, b;
};

const Image TILES[] = {
    {"ground.tga", 120, 70, 20},   {"grnd_top.tga", 40, 160, 40}, {"air.tga", 100, 160, 230},
    {"water.tga", 20, 40, 160},    {"wtr_top.tga", 60, 90, 200},  {"end.tga", 230, 200, 30},
    {"vorlain.tga", 170, 60, 190},
};

const Image SPRITES[] = {
    {"player.tga", 250, 220, 160}, {"banana.tga", 250, 230, 0}, {"ban_grnd.tga", 180, 170, 0},
    {"bouncer.tga", 200, 0, 0},    {"ufo.tga", 150, 150, 150},  {"plant.tga", 0, 90, 0},
    {"fish.tga", 0, 200, 200},
};

const char *SOUNDS[] = {"banana.wav",   "splash.wav", "death.wav",
                        "banana_p.wav", "jump.wav",   "h_score.wav"};

const int TILE = 32;

// A tile with some texture, so that it is not one flat colour.
void save_tile(const std::string &path, const Image &image)
{
    BITMAP *bitmap = create_bitmap_ex(24, TILE, TILE);
    clear_to_color(bitmap, makecol24(image.r, image.g, image.b));
    for (int i = 0; i < TILE; i += 8) {
        hline(bitmap, 0, i, TILE - 1, makecol24(image.r / 2, image.g / 2, image.b / 2));
    }
    save_bitmap(path.c_str(), bitmap, nullptr);
    destroy_bitmap(bitmap);
}

// A round figure on the transparent colour, as the game's sprites are drawn.
void save_sprite(const std::string &path, const Image &image)
{
    BITMAP *bitmap = create_bitmap_ex(24, TILE, TILE);
    clear_to_color(bitmap, makecol24(255, 0, 255));
    circlefill(bitmap, TILE / 2, TILE / 2, TILE / 2 - 2, makecol24(image.r, image.g, image.b));
    circlefill(bitmap, TILE / 2 - 5, TILE / 2 - 5, 3, makecol24(0, 0, 0));
    save_bitmap(path.c_str(), bitmap, nullptr);
    destroy_bitmap(bitmap);
}

void put_le(std::string &out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// A tenth of a second of silence, 8-bit mono PCM.
void save_silence(const std::string &path)
{
    const unsigned samples = 1102;
    std::string wav = "RIFF";
    put_le(wav, 36 + samples, 4);
    wav += "WAVEfmt ";
    put_le(wav, 16, 4);
    put_le(wav, 1, 2);  // PCM
    put_le(wav, 1, 2);  // mono
    put_le(wav, 11025, 4);
    put_le(wav, 11025, 4);
    put_le(wav, 1, 2);
    put_le(wav, 8, 2);
    wav += "data";
    put_le(wav, samples, 4);
    wav += std::string(samples, static_cast<char>(128));
    std::ofstream(path, std::ios::binary) << wav;
}

}  // namespace

bool media_present(const std::string &root)
{
    std::vector<std::string> files;
    for (const Image &image : TILES) {
        files.push_back(image.file);
    }
    for (const Image &image : SPRITES) {
        files.push_back(image.file);
    }
    for (const char *sound : SOUNDS) {
        files.push_back(sound);
    }
    for (const std::string &file : files) {
        if (!std::filesystem::is_regular_file(root + "/media/" + file)) {
            return false;
        }
    }
    return true;
}

void write_media(const std::string &root)
{
    const std::string dir = root + "/media/";
    std::filesystem::create_directories(dir);
    for (const Image &image : TILES) {
        save_tile(dir + image.file, image);
    }
    for (const Image &image : SPRITES) {
        save_sprite(dir + image.file, image);
    }
    for (const char *sound : SOUNDS) {
        save_silence(dir + sound);
    }
}

void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers)
{
    std::ofstream level(path, std::ios::binary);
    for (const std::string &row : rows) {
        level << row << '|';
    }
    level << '\n';
    std::ofstream(path.substr(0, path.size() - 3) + "inf", std::ios::binary) << markers << "|\n";
}

std::string make_scratch_dir()
{
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/peelrun_bench.XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        return std::string();
    }
    return pattern;
}

void remove_dir(const std::string &dir)
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace bench
