#ifndef ANALYSIS_LEVEL_CHECK_H
#define ANALYSIS_LEVEL_CHECK_H

// The level checks: what would make a level load or play wrong, found before anyone plays it.
// lvlcheck runs them on files; the level editor runs them on the level it edits, on every edit.
//
// What they look for:
// - the level is not exactly fifteen '|'-ended rows, followed by nothing but an optional final
//   line break (a file), or does not hold fifteen rows (a level in memory);
// - a row longer than the loader keeps: the cells past MAX_ROW_CELLS are dropped;
// - the companion file (the path with "inf" for its last three characters) is missing, or its
//   marker set is not ended by '|';
// - 'A' in the marker set (the loader would replace it without end), or a character in it that
//   is no marker (every such tile of the map would turn into air);
// - a marker (the start, a banana, an enemy kind) in the map that the companion file does not
//   list;
// - any other character that has no tile image and would stay in the map (a line break, say);
// - no start 'S', or more than one; no exit 'E';
// - rows of different widths.
// A level of junk is not listed cell by cell: after the first thousand problems, one more says
// how many others there are.

#include <cstddef>
#include <string>
#include <vector>

#include "world/level.h"

namespace level_check {

// One problem. text is the line lvlcheck prints: "file:row:column: what is wrong" (rows and
// columns counted from 1; a problem in the companion file gives that file's line and column),
// or "file: what is wrong" when the problem has no place.
struct Problem {
    std::string text;
    // The cell of the map the problem concerns, counted from 0; column -1 with a row of 0 or
    // more when it concerns the whole row, both -1 when it concerns no part of the map.
    int column = -1;
    int row = -1;
};

// What a level's companion file gives: whether it could be read, and its marker set.
struct Companion {
    bool readable = false;
    std::string marker_set;  // the characters before the first '|' (all of them without one)
    bool ended = true;       // a '|' ends the marker set
};

// The loader's own row limit and companion path (world/level.h), as the checks apply them.
using ::companion_path;
using ::MAX_ROW_CELLS;

// The problems of a level in memory: its rows as the loader reads them (fifteen of them) and its
// companion. path names the level in the texts and gives the companion's name.
std::vector<Problem> check(const std::string &path, const std::vector<std::string> &rows,
                           const Companion &companion);

// The problems of a level file and its companion file, read the way the loader reads them. A
// path that is no regular file (missing, a directory, a FIFO, a device) cannot be read.
std::vector<Problem> check_file(const std::string &path);

}  // namespace level_check

#endif
