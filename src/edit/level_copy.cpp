/*
 * Copies the rows into a list of its own, so handing that list over to the level leaves the edited
 * rows intact.
 */
#include "edit/level_copy.h"

#include <string>
#include <vector>

#include "edit/level_edit.h"
#include "world/level.h"

void load_edited_level(const LevelEdit &edit, Level &level)
{
    std::vector<std::string> rows(MAP_ROWS);
    for (int r = 0; r < MAP_ROWS; ++r) {
        rows[r] = edit.row(r);
    }
    level.load_rows(std::move(rows), edit.marker_set_in_play(),
                    edit.named() ? edit.path() : "the level");
}
