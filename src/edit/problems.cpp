#include "edit/problems.h"

#include <cctype>

#include "edit/level_edit.h"

namespace {

// "row:column: " at the start of a text, as the checks write a place in the map.
size_t place_length(const std::string &text)
{
    size_t i = 0;
    for (int part = 0; part < 2; ++part) {
        const size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i == digits || i >= text.size() || text[i] != ':') {
            return 0;
        }
        ++i;
    }
    return i < text.size() && text[i] == ' ' ? i + 1 : 0;
}

// The screen shows the cell as the editor counts it, from 0, column first.
FoundProblem found(const level_check::Problem &problem, const LevelEdit &edit)
{
    FoundProblem result;
    std::string text = problem.text;
    const std::string file = edit.path() + ":";
    if (text.compare(0, file.size(), file) == 0) {
        text.erase(0, file.size());
        if (!text.empty() && text[0] == ' ') {
            text.erase(0, 1);
        }
    }
    if (problem.row >= 0 && problem.row < MAP_ROWS) {
        result.has_cell = true;
        result.row = problem.row;
        result.column = problem.column >= 0 ? static_cast<size_t>(problem.column)
                                            : edit.row(problem.row).size();
        text.erase(0, place_length(text));
        text =
            "(" + std::to_string(result.column) + ", " + std::to_string(result.row) + ") " + text;
    }
    result.text = text;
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
