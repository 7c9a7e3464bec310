/*
 * Keeps a list of the level's problems in step with the edit's revision number, steps a focus
 * through it and outlines the cells. update replaces the list, and next calls it first; draw_marks
 * only draws what is stored, so during a stroke the marks can lag behind the level.
 */
#include "edit/live_checks.h"

#include <allegro.h>

#include "edit/level_edit.h"
#include "edit/screen_layout.h"

namespace {

const std::chrono::milliseconds CHECK_SPACING_IN_STROKE(200);

}  // namespace

// The checks read the whole level: on a wide one, a drag is checked now and then while it goes
// on, and once more when it ends.
void LiveChecks::update()
{
    if (!behind()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Only a stroke in progress delays a check. The time is taken before the check runs, so one
    // lasting 50 ms leaves 150 ms to wait.
    if (checked_once_ && edit_.in_stroke() && now - checked_at_ < CHECK_SPACING_IN_STROKE) {
        return;
    }
    problems_ = find_problems(edit_);
    checked_revision_ = edit_.revision();
    checked_once_ = true;
    checked_at_ = now;
    // The focus is an index into the list just replaced, so it cannot be carried over.
    focused_ = -1;
}

bool LiveChecks::behind() const
{
    // The flag is needed because checked_revision_ starts at 0, which could match the level's
    // revision before any check.
    return !checked_once_ || checked_revision_ != edit_.revision();
}

const FoundProblem *LiveChecks::next(std::string &why)
{
    update();
    const int count = static_cast<int>(problems_.size());
    for (int step = 1; step <= count; ++step) {
        // From -1 the search starts at index 0, and with three problems it goes from 2 back to 0.
        // The last step returns to the focused problem itself, so a lone one is found again. The
        // pointer returned holds until the next check.
        const int index = (focused_ + step) % count;
        if (problems_[index].has_cell) {
            focused_ = index;
            return &problems_[index];
        }
    }
    why = count == 0 ? "no problems to go to" : "no problem has a cell in the map";
    return nullptr;
}

void LiveChecks::draw_marks(BITMAP *buffer, size_t scroll) const
{
    const int tile = TILE_SIZE;
    const int red = makecol(255, 0, 0);
    for (size_t i = 0; i < problems_.size(); ++i) {
        const FoundProblem &problem = problems_[i];
        // Columns left of the view are dropped before the unsigned subtraction below, which would
        // wrap for them.
        if (!problem.has_cell || problem.column < scroll ||
            problem.column >= scroll + layout::VIEW_COLUMNS + 1) {
            continue;
        }
        const int x = static_cast<int>(problem.column - scroll) * tile;
        const int y = problem.row * tile;
        // rect includes both corners, hence the -1 to stay inside the cell.
        rect(buffer, x, y, x + tile - 1, y + tile - 1, red);
        if (static_cast<int>(i) == focused_) {
            rect(buffer, x + 1, y + 1, x + tile - 2, y + tile - 2, red);
            rect(buffer, x + 2, y + 2, x + tile - 3, y + tile - 3, makecol(255, 255, 255));
        }
    }
}
