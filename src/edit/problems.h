#ifndef EDIT_PROBLEMS_H
#define EDIT_PROBLEMS_H

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/level_check.h"

class LevelEdit;

// What the level checks find in the level being edited, as the next save would write it: its
// rows, and the companion with the markers the level uses.
struct FoundProblem {
    // What is wrong, without the file's name, for a line of the editor's screen.
    std::string text;
    // The cell to outline and to jump to: the problem's own cell, or the end of the row for a
    // problem with the whole row. False for a problem with no place in the map.
    bool has_cell = false;
    int row = 0;
    size_t column = 0;
};

std::vector<FoundProblem> find_problems(const LevelEdit &edit);

#endif
