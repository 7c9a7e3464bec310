#include "edit/map_view.h"

#include <allegro.h>

#include <string.h>

#include <array>
#include <string>

#include "actors/enemy_kinds.h"
#include "edit/level_edit.h"
#include "media/media_table.h"
#include "world/level.h"

namespace {

// The codes that keep a tile image in a loaded map, from the game's media table; any other cell
// is not drawn.
bool has_tile_image(char code)
{
    static const std::array<bool, IMAGE_CODE_COUNT> tiles = [] {
        std::array<bool, IMAGE_CODE_COUNT> codes{};
        for (int c = 0; c < IMAGE_CODE_COUNT; ++c) {
            codes[c] = find_media(MediaKind::TILE, c) != nullptr;
        }
        return codes;
    }();
    return tiles[static_cast<unsigned char>(code)];
}

// The widest sprite reaches this many columns to either side of its own cell.
int sprite_reach(const Level &media)
{
    int widest = 0;
    for (int i = 0; i < media.store.sprite_count(); ++i) {
        if (const RLE_SPRITE *sprite = media.store.sprite(i)) {
            widest = sprite->w > widest ? sprite->w : widest;
        }
    }
    return (widest / 2 + TILE_SIZE - 1) / TILE_SIZE;
}

bool loaded(const Level &media, int image)
{
    return image >= 0 && image < media.store.tile_count() && media.store.tile(image) != nullptr;
}

// Whether every tile that loaded fills a whole cell of 32 x 32 pixels.
bool whole_cell_tiles(const Level &media)
{
    for (int i = 0; i < media.store.tile_count(); ++i) {
        const BITMAP *tile = media.store.tile(i);
        if (tile && (tile->w != TILE_SIZE || tile->h != TILE_SIZE)) {
            return false;
        }
    }
    return true;
}

// The order in which Level::draw paints what the markers place.
enum class Layer { BANANAS, ENEMIES, PLAYERS };

Layer layer_of(char code)
{
    if (code == TILE_START) {
        return Layer::PLAYERS;
    }
    return code == IMG_BANANA ? Layer::BANANAS : Layer::ENEMIES;
}

int image_of(const Level &media, char code)
{
    return media.tile_image[static_cast<unsigned char>(code)];
}

}  // namespace

char tile_shown(char code)
{
    if (const EnemyKind *kind = find_enemy_kind(code)) {
        return kind->left_behind;
    }
    return code == IMG_BANANA || code == TILE_START ? TILE_AIR : code;
}

bool shows_tile(char code)
{
    return has_tile_image(tile_shown(code));
}

char sprite_shown(char code)
{
    if (find_enemy_kind(code) || code == IMG_BANANA) {
        return code;
    }
    return code == TILE_START ? IMG_PLAYER : 0;
}

namespace {

// What the loader makes of each code with the level's marker set: a listed code is placed and
// leaves its tile behind (a listed code that is no marker places nothing and leaves air); an
// unlisted one stays in the map as it is, drawn only when it has an image. The set comes without
// 'A' (LevelEdit::marker_set_in_play).
class Placement {
public:
    explicit Placement(const std::string &marker_set)
    {
        for (char c : marker_set) {
            listed_[static_cast<unsigned char>(c)] = true;
        }
    }

    bool listed(char code) const { return listed_[static_cast<unsigned char>(code)]; }
    char tile(char code) const
    {
        if (!listed(code)) {
            return code;
        }
        return is_marker(code) ? tile_shown(code) : TILE_AIR;
    }
    bool shows_tile(char code) const { return has_tile_image(tile(code)); }
    // The players are drawn on the start the loader puts them on, not on every 'S'.
    char sprite(char code) const
    {
        return listed(code) && code != TILE_START ? sprite_shown(code) : 0;
    }

private:
    bool listed_[256] = {};
};

// The cell the loader puts the players on: each listed 'S' it meets moves them, so the last one
// from the top left. False when no start is listed or there is none.
bool start_placed(const LevelEdit &edit, const Placement &placement, int &row, size_t &column)
{
    if (!placement.listed(TILE_START)) {
        return false;
    }
    for (int r = MAP_ROWS - 1; r >= 0; --r) {
        const std::string &cells = edit.row(r);
        const void *found = memrchr(cells.data(), TILE_START, cells.size());
        if (found) {
            row = r;
            column = static_cast<size_t>(static_cast<const char *>(found) - cells.data());
            return true;
        }
    }
    return false;
}

}  // namespace

void draw_map(BITMAP *buffer, const Level &media, const LevelEdit &edit, int scroll, int width)
{
    const Placement placement(edit.marker_set_in_play());
    const int height = MAP_ROWS * TILE_SIZE;
    const size_t first = static_cast<size_t>(scroll / TILE_SIZE);
    const size_t limit = first + static_cast<size_t>(width / TILE_SIZE) + 1;
    const int reach = sprite_reach(media);
    const size_t sprites_from = first > static_cast<size_t>(reach) ? first - reach : 0;
    const size_t sprites_to = limit + static_cast<size_t>(reach);

    int old_left, old_top, old_right, old_bottom;
    get_clip_rect(buffer, &old_left, &old_top, &old_right, &old_bottom);
    const int was_clipping = get_clip_state(buffer);
    set_clip_rect(buffer, 0, 0, width - 1, height - 1);

    // Level::draw clears its whole frame before the tiles. Tiles of a whole cell hide what is
    // under them, so then only the cells that no tile covers are cleared: the same pixels for
    // a fraction of the work.
    const bool whole_cells = whole_cell_tiles(media);
    if (!whole_cells) {
        rectfill(buffer, 0, 0, width - 1, height - 1, 0);
    }
    for (int r = 0; r < MAP_ROWS; ++r) {
        const std::string &row = edit.row(r);
        const int y = r * TILE_SIZE;
        for (size_t c = first; c < limit; ++c) {
            const int x = static_cast<int>(c) * TILE_SIZE - scroll;
            const bool drawn = c < row.size() && placement.shows_tile(row[c]);
            const int image = drawn ? image_of(media, placement.tile(row[c])) : NO_IMAGE;
            if (whole_cells && !loaded(media, image)) {
                rectfill(buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, 0);
            }
            if (drawn) {
                media.store.draw_tile(image, x, y, buffer);
            }
        }
    }
    for (Layer layer : {Layer::BANANAS, Layer::ENEMIES}) {
        for (int r = 0; r < MAP_ROWS; ++r) {
            const std::string &row = edit.row(r);
            for (size_t c = sprites_from; c < row.size() && c < sprites_to; ++c) {
                const char sprite = placement.sprite(row[c]);
                if (sprite != 0 && layer_of(row[c]) == layer) {
                    media.store.draw_sprite(
                        image_of(media, sprite),
                        static_cast<int>(c) * TILE_SIZE + TILE_SIZE / 2 - scroll,
                        r * TILE_SIZE + TILE_SIZE / 2, buffer);
                }
            }
        }
    }
    int start_row = 0;
    size_t start_column = 0;
    if (start_placed(edit, placement, start_row, start_column) && start_column >= sprites_from &&
        start_column < sprites_to) {
        media.store.draw_sprite(image_of(media, IMG_PLAYER),
                                static_cast<int>(start_column) * TILE_SIZE + TILE_SIZE / 2 - scroll,
                                start_row * TILE_SIZE + TILE_SIZE / 2, buffer);
    }

    set_clip_rect(buffer, old_left, old_top, old_right, old_bottom);
    set_clip_state(buffer, was_clipping);
}
