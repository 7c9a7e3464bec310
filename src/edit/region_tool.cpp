/*
 * Turns drags over the map into rectangles of cells and applies them to the level. A drag begins
 * in start_fill or start_select, which put both corners on one cell; drag_to then moves only the
 * second corner, and finish either paints the rectangle or stores it as the selection that copy
 * and cut read. The copied block is separate state, filled by copy or cut and written to the level
 * by paste_at. Corners stay in the order they were dragged until dragged() sorts them, and draw
 * only reads this state.
 */
#include "edit/region_tool.h"

#include <allegro.h>

#include <algorithm>
#include <string>

#include "edit/palette.h"
#include "edit/screen_layout.h"

namespace {

std::string size_of(const CellRect &rect)
{
    return std::to_string(rect.columns()) + " x " + std::to_string(rect.rows()) + " cells";
}

std::string size_of(const CellBlock &block)
{
    return std::to_string(block.width()) + " x " + std::to_string(block.rows.size()) + " cells";
}

// An outline around the cells of a rectangle, in the map scrolled to column scroll; the caller
// clips the drawing to the map. Two pixels wide, dark inside light, so that it shows on every
// tile.
void outline(BITMAP *buffer, const CellRect &cells, size_t scroll, int light)
{
    // Signed longs let a cell left of the view come out negative, which size_t could not. With
    // scroll 5, cells 3 to 6 run from -2 * TILE_SIZE to 2 * TILE_SIZE - 1.
    const long shift = static_cast<long>(scroll) * TILE_SIZE;
    const long left = static_cast<long>(cells.left) * TILE_SIZE - shift;
    const long right = static_cast<long>(cells.right + 1) * TILE_SIZE - shift - 1;
    if (right < 0 || left >= layout::WIDTH) {
        return;
    }
    // Far outside the window an edge would not fit an int: it is drawn just outside instead.
    const int x0 = static_cast<int>(std::max(left, -2L));
    // The limits leave room for the inner outline: -2 and 801 put its sides at -1 and 800, still
    // outside the visible 0 to 799.
    const int x1 = static_cast<int>(std::min(right, static_cast<long>(layout::WIDTH) + 1));
    const int y0 = cells.top * TILE_SIZE;
    const int y1 = (cells.bottom + 1) * TILE_SIZE - 1;
    rect(buffer, x0, y0, x1, y1, light);
    rect(buffer, x0 + 1, y0 + 1, x1 - 1, y1 - 1, makecol(0, 0, 0));
}

}  // namespace

void RegionTool::start_fill(int row, size_t column, char code)
{
    drag_ = Drag::FILL;
    code_ = code;
    from_row_ = to_row_ = row;
    from_column_ = to_column_ = column;
}

void RegionTool::start_select(int row, size_t column)
{
    drag_ = Drag::SELECT;
    from_row_ = to_row_ = row;
    from_column_ = to_column_ = column;
    // The old selection goes as the drag begins, so a cancelled drag leaves nothing selected.
    has_selection_ = false;
}

void RegionTool::drag_to(int row, size_t column)
{
    to_row_ = row;
    to_column_ = column;
}

CellRect RegionTool::dragged() const
{
    return CellRect::between(from_row_, from_column_, to_row_, to_column_);
}

Message RegionTool::finish()
{
    const Drag drag = drag_;
    drag_ = Drag::NONE;
    const CellRect rect = dragged();
    if (drag == Drag::SELECT) {
        selection_ = rect;
        has_selection_ = true;
        return {size_of(rect) + " selected: Ctrl+C copies them, Ctrl+X cuts them", Message::INFO};
    }
    if (drag != Drag::FILL) {
        return {};
    }
    // The raw corners go in, not the ordered rect, because a start is placed where the drag ended
    // and only their order tells which corner that is.
    edit_.fill(from_row_, from_column_, to_row_, to_column_, code_);
    if (code_ == TILE_START) {
        return {"a level has one start: it went to the cell where the drag ended", Message::INFO};
    }
    const Brush *brush = find_brush(code_);
    return {size_of(rect) + " painted with " + (brush ? brush->name : std::string(1, code_)),
            Message::INFO};
}

Message RegionTool::copy()
{
    if (!has_selection_) {
        return {"nothing selected: Ctrl+drag selects a rectangle", Message::BAD};
    }
    copied_ = edit_.copy(selection_);
    return {size_of(copied_) + " copied: Ctrl+V pastes them at the pointer", Message::INFO};
}

Message RegionTool::cut()
{
    if (!has_selection_) {
        return {"nothing selected: Ctrl+drag selects a rectangle", Message::BAD};
    }
    // Copying must come first: after the cut the cells are air, and the block would hold only
    // that.
    copied_ = edit_.copy(selection_);
    edit_.cut(selection_);
    return {size_of(copied_) + " cut to air: Ctrl+V pastes them at the pointer", Message::INFO};
}

Message RegionTool::start_paste()
{
    if (copied_.empty()) {
        return {"nothing copied yet: Ctrl+drag selects a rectangle, Ctrl+C copies it",
                Message::BAD};
    }
    pasting_ = true;
    return {
        "a click pastes the block with its top left cell there; the right button or "
        "Escape does not",
        Message::INFO};
}

Message RegionTool::paste_at(int row, size_t column)
{
    pasting_ = false;
    edit_.paste(copied_, row, column);
    return {size_of(copied_) + " pasted", Message::INFO};
}

void RegionTool::forget_level()
{
    drag_ = Drag::NONE;
    has_selection_ = false;
    pasting_ = false;
}

void RegionTool::draw(BITMAP *buffer, size_t scroll, bool on_map, int row, size_t column) const
{
    const int white = makecol(255, 255, 255);
    const int yellow = makecol(255, 255, 0);
    if (has_selection_ && drag_ != Drag::SELECT) {
        outline(buffer, selection_, scroll, white);
    }
    if (drag_ != Drag::NONE) {
        outline(buffer, dragged(), scroll, drag_ == Drag::FILL ? yellow : white);
    }
    if (pasting_ && on_map) {
        CellRect block;
        block.top = row;
        // Bottom is inclusive and stops at the map's last row: 5 rows pasted at MAP_ROWS - 2 give
        // MAP_ROWS - 1.
        block.bottom = std::min(row + static_cast<int>(copied_.rows.size()), MAP_ROWS) - 1;
        block.left = column;
        block.right = column + copied_.width() - 1;
        outline(buffer, block, scroll, makecol(0, 255, 255));
    }
}
