#ifndef EDIT_MAP_VIEW_H
#define EDIT_MAP_VIEW_H

#include <chrono>
#include <cstddef>

struct BITMAP;
class Level;
class LevelEdit;

// The map of the level being edited, drawn by the game's own Level as the game would draw it:
// the level's rows and its marker set (LevelEdit::marker_set_in_play) are loaded into the Level
// whenever the level changed (Level::load_rows), so that its loader places the markers, and
// Level::draw_map draws the tiles, the bananas, the enemies and player 0 on its start. A marker
// that the marker set does not list stays in the map as the game leaves it: its own tile, or
// nothing.
class MapView {
public:
    // level: a Level whose media are loaded, which the map loads the edited level into.
    explicit MapView(Level &level) : level_(level) {}

    // The Level holds an older state of the level than edit.
    bool behind(const LevelEdit &edit) const;
    // Loads the level again when it changed; during a stroke not every time (see the source).
    void update(const LevelEdit &edit);
    // Draws into the area of width pixels from the left edge and the map's height from the top,
    // with the map scrolled left by scroll pixels; clears that area first and draws nothing
    // outside it.
    void draw(BITMAP *buffer, int scroll, int width) const;

private:
    void load(const LevelEdit &edit);
    void clear_uncovered(BITMAP *buffer, int scroll, int width) const;

    Level &level_;
    bool loaded_ = false;
    unsigned long revision_ = 0;
    std::chrono::steady_clock::time_point loaded_at_;
    std::chrono::steady_clock::duration load_cost_{};
};

// Loads the level into media and draws its map at once, as MapView does.
void draw_map(BITMAP *buffer, Level &media, const LevelEdit &edit, int scroll, int width);

// How a marker looks once placed, for the palette's brushes (and what a count of the tiles that
// the map copies goes by): the code whose tile it leaves behind, any other code itself.
char tile_shown(char code);

// Whether a cell of this code, a marker placed, shows a tile: markers and the codes with a tile
// image do, any other character leaves its cell cleared.
bool shows_tile(char code);

// The sprite code drawn over a marker placed, or 0 for none: its thing, the player on a start.
char sprite_shown(char code);

#endif
