#include "edit/map_view.h"

#include <allegro.h>

#include <array>
#include <string>

#include "actors/enemy_kinds.h"
#include "edit/level_copy.h"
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

// A tile image that fills a whole cell, hiding what is under it.
bool whole_tile(const Level &level, char code)
{
    if (!has_tile_image(code)) {
        return false;
    }
    const int image = level.tile_image[static_cast<unsigned char>(code)];
    const BITMAP *tile =
        image >= 0 && image < level.store.tile_count() ? level.store.tile(image) : nullptr;
    return tile && tile->w == TILE_SIZE && tile->h == TILE_SIZE;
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

void MapView::load(const LevelEdit &edit)
{
    load_edited_level(edit, level_);
    // The players stand on a start only when the loader put them on one; player 1 joins a
    // game later, as in the game.
    int row = 0;
    size_t column = 0;
    const bool start_listed = edit.marker_set_in_play().find(TILE_START) != std::string::npos;
    level_.players[0].alive = start_listed && edit.find_start(row, column);
    level_.players[1].alive = false;
    revision_ = edit.revision();
    loaded_ = true;
}

bool MapView::behind(const LevelEdit &edit) const
{
    return !loaded_ || revision_ != edit.revision();
}

// A level of megabytes takes milliseconds to load: while a stroke goes on it is loaded again
// now and then, for a fifth of the time at most, and once more when the stroke ends.
void MapView::update(const LevelEdit &edit)
{
    if (!behind(edit)) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (loaded_ && edit.in_stroke() && now - loaded_at_ < 4 * load_cost_) {
        return;
    }
    load(edit);
    loaded_at_ = std::chrono::steady_clock::now();
    load_cost_ = loaded_at_ - now;
}

void MapView::draw(BITMAP *buffer, int scroll, int width) const
{
    const int height = MAP_ROWS * TILE_SIZE;
    int old_left, old_top, old_right, old_bottom;
    get_clip_rect(buffer, &old_left, &old_top, &old_right, &old_bottom);
    const int was_clipping = get_clip_state(buffer);
    set_clip_rect(buffer, 0, 0, width - 1, height - 1);
    clear_uncovered(buffer, scroll, width);
    level_.draw_map(buffer, scroll, width);
    set_clip_rect(buffer, old_left, old_top, old_right, old_bottom);
    set_clip_state(buffer, was_clipping);
}

// Level::draw clears its whole frame before the tiles. A tile of a whole cell hides what is under
// it, so only the cells that no such tile covers are cleared: the same pixels for a fraction of
// the work.
void MapView::clear_uncovered(BITMAP *buffer, int scroll, int width) const
{
    const size_t first = static_cast<size_t>(scroll / TILE_SIZE);
    const size_t limit = first + static_cast<size_t>(width / TILE_SIZE) + 1;
    for (int r = 0; r < MAP_ROWS; ++r) {
        const std::string &row = level_.rows[r];
        const int y = r * TILE_SIZE;
        for (size_t c = first; c < limit; ++c) {
            if (c >= row.size() || !whole_tile(level_, row[c])) {
                const int x = static_cast<int>(c) * TILE_SIZE - scroll;
                rectfill(buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, 0);
            }
        }
    }
}

void draw_map(BITMAP *buffer, Level &media, const LevelEdit &edit, int scroll, int width)
{
    MapView map(media);
    map.update(edit);
    map.draw(buffer, scroll, width);
}
