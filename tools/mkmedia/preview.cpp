/*
 * Paints one fixed scene from the game's images and saves it as a TGA. Every tile and sprite in
 * the media table is first loaded into an image store, and the handles are kept by code. Tiles are
 * then laid over the whole buffer, actors go on top of them, and the sample texts come last, so
 * this order decides what covers what.
 */
#include "preview.h"

#include <allegro.h>

#include <map>

#include "media/img_stor.h"
#include "media/media_table.h"

namespace {

// Twenty columns of fifteen rows fill the 640 x 480 screen.
const char *const SCENE[15] = {
    "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA",
    "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAATTTTAA", "AAAAAAAAAAAAAALLLLAA", "AAAAAAAAAAAAAAAAAAAA",
    "AAAATTTTAAAAAAAAAAAA", "AAAALLLLAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA",
    "AMAAAAAAAAAAAAAAAAEA", "TTTTTTTVVVVVTTTTTTTT", "LLLLLLLWWWWWLLLLLLLL",
};

// The position is counted in cells, not pixels; draw_preview converts it.
struct Placed {
    char code;
    int column;
    int row;
};

// Actors stand at the centres of their cells, as in the game.
const Placed ACTORS[] = {
    {IMG_THROWN_BANANA, 4, 12},
    {IMG_BANANA, 6, 7},
    {IMG_BANANA, 16, 4},
    {'3', 14, 12},
    {'1', 17, 12},
    {'2', 10, 3},
    {'4', 9, 11},
    {IMG_PLAYER, 3, 12},
    {IMG_PLAYER, 5, 7},
};

}  // namespace

bool draw_preview(const std::string &media_dir, const std::string &out_path, std::string &error)
{
    // The images of the game's media table, from media_dir, by code, as the level loads them.
    ImageStore store;
    // Letters in SCENE and codes in ACTORS must occur in the media table as a tile or sprite,
    // because looking up an unknown code with [] adds it with handle 0.
    std::map<char, int> images;
    for (const MediaFile &file : MEDIA_TABLE) {
        const std::string path = media_dir + "/" + media_file_name(file);
        const char code = static_cast<char>(file.code);
        if (file.kind == MediaKind::TILE) {
            images[code] = store.get_tile(path.c_str());
        } else if (file.kind == MediaKind::SPRITE) {
            images[code] = store.get_sprite(path.c_str());
        }
    }
    BITMAP *buffer = create_bitmap_ex(24, 640, 480);
    if (!buffer) {
        error = "cannot create the preview bitmap";
        return false;
    }
    clear_bitmap(buffer);
    for (int r = 0; r < 15; ++r) {
        // A row ends at its terminating zero: 20 letters of 32 pixels each fill the width of 640.
        for (int c = 0; SCENE[r][c]; ++c) {
            store.draw_tile(images[SCENE[r][c]], c * 32, r * 32, buffer);
        }
    }
    for (const Placed &actor : ACTORS) {
        // Adding 16 moves from a cell's corner to its centre: column 4, row 12 becomes x = 144, y
        // = 400.
        store.draw_sprite(images[actor.code], actor.column * 32 + 16, actor.row * 32 + 16, buffer);
    }
    // makecol packs for the current colour depth, so the value suits this 24-bit buffer only while
    // a 24-bit mode is set.
    const int yellow = makecol(255, 255, 0);
    // A background of -1 leaves the picture visible between the letters. The figures are fixed
    // samples.
    textprintf_ex(buffer, font, 16, 16, yellow, -1, "SCORE: %d", 1200);
    textprintf_ex(buffer, font, 16, 32, yellow, -1, "TIME LEFT: %d:%02d", 1, 47);
    store.draw_sprite(images[IMG_BANANA], 32, 64, buffer);
    textprintf_ex(buffer, font, 64, 64, yellow, -1, "x %d", 3);
    PALETTE palette;
    get_palette(palette);
    const bool saved = save_bitmap(out_path.c_str(), buffer, palette) == 0;
    destroy_bitmap(buffer);
    if (!saved) {
        error = "cannot write " + out_path;
        return false;
    }
    return true;
}
