/*
 * Makes the files the benchmarks run on. media_present and write_media walk the same MEDIA_TABLE,
 * so one looks for what the other writes. An entry's kind picks a silent sound, a tile or a
 * sprite, and its index alone picks the colour, so repeated runs draw the same images. write_level
 * takes its marker set as an argument, which all_markers can supply.
 */
#include "bench/bench_media.h"

#include <allegro.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "media/media_table.h"
#include "media/wav_file.h"

namespace bench {

namespace {

struct Colour {
    int r, g, b;
};

// A colour for each load of the media table, from its place in the table.
Colour colour_of(size_t load)
{
    // Each channel stays within 40 to 239, so no figure can match the 255, 0, 255 that save_sprite
    // uses as background. Load 3 gives 201 % 200 + 40 = 41, then 233 and 127.
    return {40 + static_cast<int>(load * 67 % 200), 40 + static_cast<int>(load * 131 % 200),
            40 + static_cast<int>(load * 29 % 200)};
}

const int TILE = 32;

// A tile with some texture, so that it is not one flat colour.
void save_tile(const std::string &path, Colour c)
{
    // The depth is given explicitly so that makecol24 values fit the bitmap whatever colour depth
    // is set.
    BITMAP *bitmap = create_bitmap_ex(24, TILE, TILE);
    clear_to_color(bitmap, makecol24(c.r, c.g, c.b));
    for (int i = 0; i < TILE; i += 8) {
        hline(bitmap, 0, i, TILE - 1, makecol24(c.r / 2, c.g / 2, c.b / 2));
    }
    save_bitmap(path.c_str(), bitmap, nullptr);
    destroy_bitmap(bitmap);
}

// A round figure on the transparent colour, as the game's sprites are drawn.
void save_sprite(const std::string &path, Colour c)
{
    BITMAP *bitmap = create_bitmap_ex(24, TILE, TILE);
    clear_to_color(bitmap, makecol24(255, 0, 255));
    // Radius 14 about (16, 16) spans 2 to 30, which leaves a transparent margin on every side.
    circlefill(bitmap, TILE / 2, TILE / 2, TILE / 2 - 2, makecol24(c.r, c.g, c.b));
    circlefill(bitmap, TILE / 2 - 5, TILE / 2 - 5, 3, makecol24(0, 0, 0));
    save_bitmap(path.c_str(), bitmap, nullptr);
    destroy_bitmap(bitmap);
}

}  // namespace

bool media_present(const std::string &root)
{
    for (const MediaFile &file : MEDIA_TABLE) {
        if (!std::filesystem::is_regular_file(root + "/" + file.path)) {
            return false;
        }
    }
    return true;
}

void write_media(const std::string &root)
{
    std::filesystem::create_directories(root + "/media");
    for (size_t load = 0; load < MEDIA_TABLE.size(); ++load) {
        const MediaFile &file = MEDIA_TABLE[load];
        const std::string path = root + "/" + file.path;
        std::string error;
        switch (file.kind) {
        case MediaKind::SOUND:
            // A tenth of a second of silence.
            if (!write_wav(path, std::vector<int16_t>(1102, 0), 11025, error)) {
                fprintf(stderr, "peelrun_bench: %s\n", error.c_str());
            }
            break;
        case MediaKind::TILE:
            save_tile(path, colour_of(load));
            break;
        case MediaKind::SPRITE:
            save_sprite(path, colour_of(load));
            break;
        }
    }
}

std::string all_markers()
{
    std::string markers = {TILE_START, IMG_BANANA};
    for (const EnemyMarker &kind : ENEMY_MARKERS) {
        markers += kind.marker;
    }
    return markers;
}

void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers)
{
    std::ofstream level(path, std::ios::binary);
    for (const std::string &row : rows) {
        level << row << '|';
    }
    level << '\n';
    // The path must end in a three-letter extension: crowd1000.lvl gives crowd1000.inf. The
    // unnamed stream is closed at the end of this statement.
    std::ofstream(path.substr(0, path.size() - 3) + "inf", std::ios::binary) << markers << "|\n";
}

std::string make_scratch_dir()
{
    const char *tmp = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp needs the six trailing X's and overwrites them in
    // place, so pattern ends up holding the real name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/peelrun_bench.XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        return std::string();
    }
    return pattern;
}

void remove_dir(const std::string &dir)
{
    std::error_code ignored;
    // Passing an error_code keeps a failed removal from throwing.
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace bench
