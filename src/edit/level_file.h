#ifndef EDIT_LEVEL_FILE_H
#define EDIT_LEVEL_FILE_H

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "world/mov_help.h"

// A level's two files, read by the game's own level reader and kept whole (up to the reader's
// limits), so that a level that is not changed is written back byte for byte.
struct LevelFile {
    // Each row is every character up to its '|', line breaks included.
    std::string rows[MAP_ROWS];
    // Whatever follows the fifteenth '|' (a final line break, say): the game never reads it.
    std::string after_rows;
    // The companion file's first field, the characters up to its first '|'.
    std::string marker_set;
    // The companion's first '|' and everything after it; empty when it has no '|'.
    std::string after_markers;
};

// The markers a companion file can list, in the order a new list gives them: the start, the
// banana, then each enemy kind's marker.
const std::string &marker_codes();
bool is_marker(char code);

// What a file on disk is, to tell whether it changed: the file itself, its size and the time it
// was last written.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long written_ns = 0;

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};

// The file a path names now, links followed.
FileStamp stamp_of(const std::string &path);

// What reading a level found.
struct LevelRead {
    // The level file was there and read (perhaps only in part): false for a new level.
    bool found = false;
    // There was no file of that name at all (nothing there, or a folder of the path is a file):
    // a new level, as asked for.
    bool missing = false;
    // What the game would read differently from what it is meant to be, what could not be read
    // and what was left out, one sentence each, for the editor to show.
    std::vector<std::string> notes;
    // The two files as they were read.
    FileStamp level_stamp;
    FileStamp companion_stamp;
};

// Reads the level file and its companion (level_reader::companion_path) into file. A level file
// that does not exist leaves the rows empty; one that cannot be read, or is not a regular file,
// leaves them empty with a note saying why; a companion that is missing leaves an empty marker
// set. Nothing blocks: a FIFO is never opened for reading.
LevelRead read_level_file(const std::string &path, LevelFile &file);

// The level file's bytes: each row ended by '|', then what followed the rows.
std::vector<std::string_view> level_pieces(const LevelFile &file);

#endif
