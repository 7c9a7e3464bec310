#include "preview.h"

#include <allegro.h>

#include <map>

#include "media/img_stor.h"

namespace {

// Twenty columns of fifteen rows fill the 640 x 480 screen.
const char *const SCENE[15] = {
    "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA",
    "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAATTTTAA", "AAAAAAAAAAAAAALLLLAA", "AAAAAAAAAAAAAAAAAAAA",
    "AAAATTTTAAAAAAAAAAAA", "AAAALLLLAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA",
    "AMAAAAAAAAAAAAAAAAEA", "TTTTTTTVVVVVTTTTTTTT", "LLLLLLLWWWWWLLLLLLLL",
};

struct Placed {
    const char *file;
    int column;
    int row;
};

// Actors stand at the centres of their cells, as in the game.
const Placed ACTORS[] = {
    {"ban_grnd.tga", 4, 12}, {"banana.tga", 6, 7},    {"banana.tga", 16, 4},
    {"plant.tga", 14, 12},   {"bouncer.tga", 17, 12}, {"ufo.tga", 10, 3},
    {"fish.tga", 9, 11},     {"player.tga", 3, 12},   {"player.tga", 5, 7},
};

const char *const TILE_FILES[][2] = {
    {"A", "air.tga"},     {"L", "ground.tga"}, {"T", "grnd_top.tga"}, {"W", "water.tga"},
    {"V", "wtr_top.tga"}, {"E", "end.tga"},    {"M", "vorlain.tga"},
};

}  // namespace

bool draw_preview(const std::string &media_dir, const std::string &out_path, std::string &error)
{
    ImageStore store;
    std::map<char, int> tiles;
    for (const auto &tile : TILE_FILES) {
        tiles[tile[0][0]] = store.get_tile((media_dir + "/" + tile[1]).c_str());
    }
    std::map<std::string, int> sprites;
    for (const Placed &actor : ACTORS) {
        if (!sprites.count(actor.file)) {
            sprites[actor.file] = store.get_sprite((media_dir + "/" + actor.file).c_str());
        }
    }
    BITMAP *buffer = create_bitmap_ex(24, 640, 480);
    if (!buffer) {
        error = "cannot create the preview bitmap";
        return false;
    }
    clear_bitmap(buffer);
    for (int r = 0; r < 15; ++r) {
        for (int c = 0; SCENE[r][c]; ++c) {
            store.draw_tile(tiles[SCENE[r][c]], c * 32, r * 32, buffer);
        }
    }
    for (const Placed &actor : ACTORS) {
        store.draw_sprite(sprites[actor.file], actor.column * 32 + 16, actor.row * 32 + 16, buffer);
    }
    const int yellow = makecol(255, 255, 0);
    textprintf_ex(buffer, font, 16, 16, yellow, -1, "SCORE: %d", 1200);
    textprintf_ex(buffer, font, 16, 32, yellow, -1, "TIME LEFT: %d:%02d", 1, 47);
    store.draw_sprite(sprites["banana.tga"], 32, 64, buffer);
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
