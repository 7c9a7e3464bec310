#include "edit/problems.h"

#include "edit/level_edit.h"

namespace {

// The screen shows the cell as the editor counts it, from 0, column first; a problem in the
// companion keeps its file and place, one without a place is its sentence alone.
FoundProblem found(const level_check::Problem &problem, const LevelEdit &edit)
{
    FoundProblem result;
    const long long row = problem.map_row();
    if (row >= 0 && row < MAP_ROWS) {
        result.has_cell = true;
        result.row = static_cast<int>(row);
        result.column = problem.map_column() >= 0 ? static_cast<size_t>(problem.map_column())
                                                  : edit.row(result.row).size();
        result.text = "(" + std::to_string(result.column) + ", " + std::to_string(result.row) +
                      ") " + level_check::message(problem, edit.path());
    } else if (problem.file == level_check::File::COMPANION) {
        result.text = level_check::text(problem, edit.path());
    } else {
        result.text = level_check::message(problem, edit.path());
    }
    return result;
}

}  // namespace

std::vector<FoundProblem> find_problems(const LevelEdit &edit)
{
    std::vector<std::string> rows(MAP_ROWS);
    for (int r = 0; r < MAP_ROWS; ++r) {
        rows[r] = edit.row(r);
    }
    level_check::Companion companion;
    companion.readable = true;
    companion.marker_set = edit.marker_set();
    companion.ended = true;
    std::vector<FoundProblem> problems;
    for (const level_check::Problem &problem : level_check::check(edit.path(), rows, companion)) {
        problems.push_back(found(problem, edit));
    }
    return problems;
}
