#ifndef LEVELFILE_LEVEL_READER_H
#define LEVELFILE_LEVEL_READER_H

// The one reader of level files and their companion files. The game's loader, the level checks,
// the editor and the tools all read through it, so that none of them can take a file to mean
// something else than the game does.
//
// A level file holds fifteen fields, each ended by '|' (which belongs to no field): field k is
// map row k, and every byte of it is a cell, line breaks included. Whatever follows the
// fifteenth '|' is no part of the map. The companion file's path is the level's with "inf" for
// its last three characters; its first field, the bytes up to its first '|' (or all of them when
// it has none), is the marker set, a set of characters.
//
// Each file is opened once, without waiting: a FIFO, a device or a directory is refused, not
// read. It is read in pieces, and however large it is, the reader keeps at most MAX_ROW_CELLS
// cells of each row and MAX_KEPT_BYTES of the marker set and of what follows the rows and the
// marker set; the rest is counted, and the problems say what was left out. The reader returns
// data: it prints nothing, and formatting a message is the caller's job.

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "core/tiles.h"

namespace level_reader {

// Positions are ints: a cell further right than this has a centre that an int cannot hold, so
// nothing could ever stand in it or see it, and a row keeps no more cells than this.
const size_t MAX_ROW_CELLS = (INT_MAX - TILE_SIZE / 2) / TILE_SIZE + 1;

// What is kept of the marker set, of what follows the fifteenth '|' and of what follows the
// marker set, each. A real marker set is a few characters, and what follows the rows or the
// marker set is a line break; a mebibyte of either is no level, and more is not held.
const size_t MAX_KEPT_BYTES = 1 << 20;

// The companion file of a level file: the path with "inf" for its last three characters; empty
// when the path is too short to have them, and then the level has no markers.
std::string companion_path(const std::string &level_path);

// The file a problem is in.
enum class File { LEVEL, COMPANION };

// What a problem is. The numbers it comes with are those of Problem.
enum class What {
    MISSING,      // there is no file of that name
    NOT_REGULAR,  // the path names a directory, a FIFO, a device or a socket: count is its st_mode
    UNREADABLE,   // the system refused to open it: count is the errno
    READ_FAILED,  // a read failed part way: count is the errno; what came before it is kept, and
                  // the file is taken to end there
    NO_COMPANION_PATH,  // (companion) the level's path is too short to name a companion file
    // (level) the file ends after count '|'-ended rows, fewer than fifteen: at row count, column
    // (the length of that row, whose read met the end)
    ENDS_EARLY,
    // (level) row `row` is count cells long: the cells from column MAX_ROW_CELLS on are dropped
    ROW_CUT,
    // (level) more than MAX_KEPT_BYTES bytes follow the fifteenth '|': count more are left out
    AFTER_ROWS_CUT,
    // (companion) the marker set is count bytes long: only the first MAX_KEPT_BYTES are kept in
    // marker_set, though listed has every character of it
    MARKER_SET_CUT,
    // (companion) more than MAX_KEPT_BYTES bytes follow the marker set, its '|' included: count
    // more are left out
    AFTER_MARKERS_CUT,
};

struct Problem {
    File file = File::LEVEL;
    What what = What::MISSING;
    // Where, counted from 0: in the level file a map row and a cell of it, in the companion a line
    // and a column of it. -1 when the problem has no place.
    long long row = -1;
    long long column = -1;
    unsigned long long count = 0;
};

// What a level file and its companion hold, as far as they could be read.
struct LevelData {
    // The level file could be opened, and was read (perhaps only in part: see problems).
    bool level_read = false;
    // The cells that each read kept: at most MAX_ROW_CELLS each. Rows that no read reached are
    // empty.
    std::string rows[MAP_ROWS];
    // The first rows_read rows were read: those ended by '|', and the one whose read met the end
    // of the file (perhaps empty), if it ended early. A loader leaves its other rows as they were;
    // 0 when the level file could not be read.
    int rows_read = 0;
    // The rows ended by '|': fifteen in a whole level file.
    int rows_ended = 0;
    // The length of each row in the file, the dropped cells included.
    unsigned long long row_lengths[MAP_ROWS] = {};
    // The bytes after the fifteenth '|' (at most MAX_KEPT_BYTES): a final line break, say.
    std::string after_rows;
    // after_rows holds a '|' too: the file has more rows than a level.
    bool more_rows = false;

    // The companion file could be opened, and was read (perhaps only in part).
    bool companion_read = false;
    // The marker set as the file holds it (at most MAX_KEPT_BYTES): empty without a companion.
    std::string marker_set;
    // Every character of the whole marker set, each once, in the order of their byte values.
    std::string listed;
    // A '|' ends the marker set.
    bool marker_set_ended = false;
    // That '|' and what follows it (at most MAX_KEPT_BYTES in all); empty when there is none.
    std::string after_markers;

    // In the order they were found: the level file's first, then the companion's.
    std::vector<Problem> problems;
};

// Reads the level file and its companion. Nothing blocks, nothing is printed, and the memory
// it takes is what it keeps plus a buffer, whatever the files hold.
LevelData read_level(const std::string &level_path);

// The same, with the rows read into the caller's own, as the game's loader reads them: each row
// that a read reaches is emptied and filled (its storage kept, so that loading level after level
// allocates nothing more), the others keep what they held. The rows of the data returned are
// empty.
LevelData read_level_into(const std::string &level_path, std::string (&rows)[MAP_ROWS]);

}  // namespace level_reader

#endif
