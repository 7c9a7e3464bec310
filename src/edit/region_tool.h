#ifndef EDIT_REGION_TOOL_H
#define EDIT_REGION_TOOL_H

#include <cstddef>

#include "edit/level_edit.h"
#include "edit/message.h"

struct BITMAP;

// The map's rectangles: Shift+drag paints one with the brush (with the right button, air), shown
// while it is dragged; Ctrl+drag selects one; Ctrl+C copies the selection and Ctrl+X cuts it to
// air; Ctrl+V pastes the block copied last at the pointer, shown as an outline that follows the
// pointer until a click. Each change is one step of the history. What was copied stays for the
// next level opened.
class RegionTool {
public:
    explicit RegionTool(LevelEdit &edit) : edit_(edit) {}

    // A drag from a cell: a rectangle to paint with code, or one to select.
    void start_fill(int row, size_t column, char code);
    void start_select(int row, size_t column);
    // The cell under the pointer while the button is held.
    void drag_to(int row, size_t column);
    // The button let go over the last cell dragged to: a fill paints its rectangle.
    Message finish();
    bool dragging() const { return drag_ != Drag::NONE; }
    // The button was let go elsewhere (a play-test, a key that ends strokes): nothing is done.
    void cancel_drag() { drag_ = Drag::NONE; }

    bool has_selection() const { return has_selection_; }
    void clear_selection() { has_selection_ = false; }
    Message copy();
    Message cut();

    // Ctrl+V: the block copied last follows the pointer until paste_at or cancel_paste.
    Message start_paste();
    bool pasting() const { return pasting_; }
    // Pastes with the block's top left cell at a cell.
    Message paste_at(int row, size_t column);
    void cancel_paste() { pasting_ = false; }

    // Another level is in the editor: its selection and drags are gone, the copied block stays.
    void forget_level();

    // The rectangle being dragged, the selection and the block at the pointer, over the map
    // scrolled to column scroll; the pointer over the map at cell (row, column), if on_map.
    void draw(BITMAP *buffer, size_t scroll, bool on_map, int row, size_t column) const;

private:
    enum class Drag { NONE, FILL, SELECT };

    CellRect dragged() const;

    LevelEdit &edit_;
    Drag drag_ = Drag::NONE;
    char code_ = 0;
    int from_row_ = 0;
    size_t from_column_ = 0;
    int to_row_ = 0;
    size_t to_column_ = 0;

    bool has_selection_ = false;
    CellRect selection_;
    CellBlock copied_;
    bool pasting_ = false;
};

#endif
