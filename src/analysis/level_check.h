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
// - rows of different widths;
// - more enemies and bananas than the loader makes (MAX_LEVEL_ACTORS).
// A level of junk is not listed cell by cell: after the first thousand problems, the rest are
// only counted, and one more problem says how many.

#include <cstddef>
#include <string>
#include <vector>

#include "world/level.h"

namespace level_check {

// What a problem is; the numbers and the character it comes with are those of Problem.
enum class What {
    CANNOT_READ_LEVEL,      // the level file is missing or no regular file, or would not open
    READ_FAILED,            // a read of the file failed part way: count is the errno
    ROW_COUNT,              // (in memory) count rows instead of fifteen
    ENDS_EARLY,             // the file ends after count rows ended by '|'
    MORE_ROWS_FOLLOW,       // more rows follow the fifteenth row's '|'
    MORE_TEXT_FOLLOWS,      // other characters than a final line break follow it
    NO_COMPANION_PATH,      // the level's path is too short to name a companion file
    CANNOT_READ_COMPANION,  // the companion file is missing or no regular file
    AIR_IN_MARKER_SET,      // 'A' in the marker set
    NOT_A_MARKER,           // code, in the marker set, is no marker
    MARKER_SET_NOT_ENDED,   // no '|' ends the marker set
    MARKER_SET_TOO_LONG,    // the marker set is count bytes long, past MAX_KEPT_BYTES
    ROW_TOO_LONG,           // the row is count cells long, past MAX_ROW_CELLS
    UNLISTED_MARKER,        // marker code is not listed in the companion
    NO_TILE_IMAGE,          // code has no tile image and would stay in the map
    SECOND_START,           // a second 'S': the first is at row `count`, column `other`
    NO_START,
    NO_EXIT,
    UNEVEN_ROW,       // the row is count cells wide where most rows are `other`
    TOO_MANY_ACTORS,  // the map makes count enemies and bananas; the place is the first
                      // one past MAX_LEVEL_ACTORS
    MORE_PROBLEMS,    // count more problems are not listed
};

enum class File { LEVEL, COMPANION };

// One problem, as data: lvlcheck and the editor make their own lines of it (see text and
// message below).
struct Problem {
    What what = What::NO_START;
    // The file the place is in.
    File file = File::LEVEL;
    // Where, counted from 0: in the level a map row and a cell of it, in the companion a line
    // and a column of it; -1 when the problem has no place.
    long long row = -1;
    long long column = -1;
    // The problem concerns the map cell at the place, not the whole row (its width, its end).
    bool on_cell = false;
    long long count = 0;
    long long other = 0;
    char code = 0;

    // The cell of the map the problem concerns: its row, or -1 for none, and its column, or -1
    // when the problem concerns the whole row.
    long long map_row() const { return file == File::LEVEL ? row : -1; }
    long long map_column() const { return file == File::LEVEL && on_cell ? column : -1; }
};

// What is wrong, in a sentence without the file's name or the place: "marker '1' is not listed
// in t.inf". level_path names the level, and gives its companion's name.
std::string message(const Problem &problem, const std::string &level_path);

// The line lvlcheck prints: "file:row:column: message" (rows and columns counted from 1, in the
// companion its lines and columns), or "file: message" for a problem without a place.
std::string text(const Problem &problem, const std::string &level_path);

// What a level's companion file gives: whether it could be read, and its marker set.
struct Companion {
    bool readable = false;
    std::string marker_set;  // the characters before the first '|' (all of them without one)
    bool ended = true;       // a '|' ends the marker set
};

// The reader's own row limit and companion path, as the loader and the checks apply them.
using ::companion_path;
using ::MAX_ROW_CELLS;

// The problems of a level in memory: its rows as the loader reads them (fifteen of them) and its
// companion. path names the level in the texts and gives the companion's name.
std::vector<Problem> check(const std::string &path, const std::vector<std::string> &rows,
                           const Companion &companion);

// The problems of a level file and its companion file, read through the loader's own reader. A
// path that is no regular file (missing, a directory, a FIFO, a device) cannot be read.
std::vector<Problem> check_file(const std::string &path);

}  // namespace level_check

#endif
