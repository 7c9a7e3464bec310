/*
 * Draws a brush stroke on the level as straight runs of cells between successive pointer
 * positions, inside one begin_stroke and end_stroke pair of LevelEdit.
 */
#include "edit/painter.h"

#include <algorithm>
#include <cmath>

#include "edit/level_edit.h"

void Painter::start()
{
    stop();
    painting_ = true;
    has_last_cell_ = false;
    edit_.begin_stroke();
}

void Painter::stop()
{
    painting_ = false;
    edit_.end_stroke();
}

void Painter::paint_to(int row, size_t column, char code)
{
    if (!has_last_cell_) {
        last_row_ = row;
        last_column_ = column;
        has_last_cell_ = true;
        edit_.paint(row, column, code);
        return;
    }
    const double d_col = static_cast<double>(column) - static_cast<double>(last_column_);
    const double d_row = row - last_row_;
    // The longer axis sets the steps: from row 1, column 2 to row 3, column 6 it takes 4, painting
    // rows 2, 2, 3, 3. The same cell gives 0 steps, so nothing is divided.
    const long steps = std::lround(std::max(std::fabs(d_col), std::fabs(d_row)));
    for (long i = 1; i <= steps; ++i) {
        const double along = static_cast<double>(i) / static_cast<double>(steps);
        edit_.paint(static_cast<int>(std::lround(last_row_ + d_row * along)),
                    static_cast<size_t>(std::lround(last_column_ + d_col * along)), code);
    }
    last_row_ = row;
    last_column_ = column;
}
