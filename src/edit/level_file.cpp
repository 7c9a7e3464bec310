/*
 * Loads a level and its companion for the editor and turns what the reader reports into sentences
 * to show. read_level_file takes the stamps, has level_reader do the reading, sends each problem
 * to note_level or note_companion by the file it belongs to, and then moves the text into the
 * caller's LevelFile. Both note functions add to the same LevelRead, and problems of kinds they do
 * not list pass without a note. level_pieces goes the other way and lays a LevelFile out as the
 * pieces of the file's text.
 */
#include "edit/level_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "actors/enemy_kinds.h"
#include "levelfile/level_reader.h"

using level_reader::MAX_ROW_CELLS;

namespace {

using level_reader::File;
using level_reader::What;

// Tests only the file type bits of a stat mode, so permissions do not matter: 0040755 gives "a
// directory". The last line is a catch-all that a regular file would reach too, so call this only
// for a mode already known not to be regular.
std::string kind_of_file(unsigned mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Why a level's file could not be opened, in the editor's words: the system's, or what the
// path names instead of a regular file.
std::string why_not_opened(const level_reader::Problem &problem)
{
    // The problem's count has two meanings here: for NOT_REGULAR it is the file's mode, otherwise
    // it is an errno value.
    return problem.what == What::NOT_REGULAR ? "it is " + kind_of_file(problem.count)
                                             : strerror(static_cast<int>(problem.count));
}

// READ_FAILED is not in this group: there the file did open, and the callers word it separately.
bool cannot_open(What what)
{
    return what == What::MISSING || what == What::NOT_REGULAR || what == What::UNREADABLE;
}

// One sentence for each problem of the level file.
void note_level(const std::string &path, const level_reader::Problem &problem, LevelRead &result)
{
    // No file can stand at a path one of whose folders is a file: a new level there is no loss.
    const bool no_such_file =
        problem.what == What::MISSING ||
        (problem.what == What::UNREADABLE && problem.count == static_cast<unsigned>(ENOTDIR));
    // Returning here keeps these two cases out of the switch, where ENOTDIR would be reported as a
    // file that cannot be read.
    if (no_such_file) {
        result.missing = true;
        result.notes.push_back(path + " does not exist yet: a new level");
        return;
    }
    switch (problem.what) {
    case What::NOT_REGULAR:
    case What::UNREADABLE:
        result.notes.push_back("cannot read " + path + ": " + why_not_opened(problem));
        break;
    case What::READ_FAILED:
        result.notes.push_back("reading " + path + " failed (" +
                               strerror(static_cast<int>(problem.count)) +
                               "): what was read is shown");
        break;
    case What::ROW_CUT:
        // Here count is the row's full length, so it must be at least MAX_ROW_CELLS or the
        // unsigned difference wraps. Columns count from 0: if the limit were 100, a row of 103
        // cells would give "3 cells past column 99".
        result.notes.push_back(
            "row " + std::to_string(problem.row) +
            " is longer than the game keeps: " + std::to_string(problem.count - MAX_ROW_CELLS) +
            " cells past column " + std::to_string(MAX_ROW_CELLS - 1) + " are left out");
        break;
    case What::ENDS_EARLY:
        result.notes.push_back(path + " ends after " + std::to_string(problem.count) + " of its " +
                               std::to_string(MAP_ROWS) + " '|'-ended rows: the rest are empty");
        break;
    case What::AFTER_ROWS_CUT:
        result.notes.push_back(std::to_string(problem.count) +
                               " bytes after the last row are left out");
        break;
    default:
        break;
    }
}

// One sentence for each problem of the companion. A new level has no companion yet: that is no
// news.
void note_companion(const std::string &path, const level_reader::Problem &problem,
                    LevelRead &result)
{
    const std::string companion = level_reader::companion_path(path);
    if (cannot_open(problem.what)) {
        // A companion missing beside a level that was not read stays unmentioned, but one that
        // exists and cannot be opened is noted even then.
        if (result.found || problem.what != What::MISSING) {
            result.notes.push_back("cannot read the companion " + companion + ": " +
                                   why_not_opened(problem) + "; saving writes it");
        }
        return;
    }
    switch (problem.what) {
    case What::NO_COMPANION_PATH:
        result.notes.push_back("the path " + path + " is too short to have a companion file");
        break;
    case What::READ_FAILED:
        result.notes.push_back("reading " + companion + " failed (" +
                               strerror(static_cast<int>(problem.count)) + ")");
        break;
    case What::MARKER_SET_CUT:
        // This count is the whole length of the list, while in AFTER_MARKERS_CUT below it is the
        // number of bytes dropped.
        result.notes.push_back("the marker list of " + companion + " is " +
                               std::to_string(problem.count) + " bytes long: only its first " +
                               std::to_string(level_reader::MAX_KEPT_BYTES) + " are kept");
        break;
    case What::AFTER_MARKERS_CUT:
        result.notes.push_back(std::to_string(problem.count) + " bytes after the marker list of " +
                               companion + " are left out");
        break;
    default:
        break;
    }
}

FileStamp stamp_from(const struct stat &info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    // Seconds and nanoseconds are joined into one number, so two writes within the same second can
    // still differ: 2 s and 5 ns give 2000000005. The cast comes before the multiplication so that
    // the product is computed in long long.
    stamp.written_ns =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace

bool FileStamp::operator==(const FileStamp &other) const
{
    // Two stamps of absent files are equal, since their other fields all keep their defaults: a
    // file that was absent and still is counts as unchanged.
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && written_ns == other.written_ns;
}

FileStamp stamp_of(const std::string &path)
{
    struct stat info;
    // Any failure of stat, a folder without search permission included, gives the same stamp as a
    // file that is not there.
    return stat(path.c_str(), &info) == 0 ? stamp_from(info) : FileStamp();
}

const std::string &marker_codes()
{
    // Built on the first call and kept for the rest of the program, so the reference handed out
    // stays valid.
    static const std::string codes = [] {
        // The braces make a string of these two characters; parentheses would take the first as a
        // repeat count.
        std::string listed{TILE_START, IMG_BANANA};
        for (size_t k = 0; k < ENEMY_KIND_COUNT; ++k) {
            listed += ENEMY_KINDS[k].marker;
        }
        return listed;
    }();
    return codes;
}

bool is_marker(char code)
{
    return marker_codes().find(code) != std::string::npos;
}

LevelRead read_level_file(const std::string &path, LevelFile &file)
{
    // Whatever the caller's LevelFile held before is dropped, even when nothing can be read.
    file = LevelFile();
    LevelRead result;
    // The files as they stand before the reading; when one changes while it is read, what was
    // read may be neither, and the stamp kept is the earlier one, so that a save asks first.
    const std::string companion = level_reader::companion_path(path);
    result.level_stamp = stamp_of(path);
    // A path too short to have a companion gets the stamp of an absent file, without asking the
    // disk about an empty name.
    result.companion_stamp = companion.empty() ? FileStamp() : stamp_of(companion);
    level_reader::LevelData data = level_reader::read_level(path);
    // Must be set before the loop, because note_companion reads it to decide whether a missing
    // companion is worth a note.
    result.found = data.level_read;
    for (const level_reader::Problem &problem : data.problems) {
        if (problem.file == File::LEVEL) {
            note_level(path, problem, result);
        } else {
            note_companion(path, problem, result);
        }
    }
    for (int r = 0; r < MAP_ROWS; ++r) {
        file.rows[r] = std::move(data.rows[r]);
    }
    file.after_rows = std::move(data.after_rows);
    file.marker_set = std::move(data.marker_set);
    file.after_markers = std::move(data.after_markers);
    return result;
}

// The pieces are views into the strings of file, not copies: they hold only while that LevelFile
// lives and its strings are left alone, so never pass a temporary and keep the result.
std::vector<std::string_view> level_pieces(const LevelFile &file)
{
    static const std::string_view BAR("|");
    std::vector<std::string_view> pieces;
    // A row and a bar for each of the fifteen rows, plus the tail: 31 pieces.
    pieces.reserve(2 * MAP_ROWS + 1);
    for (const std::string &row : file.rows) {
        pieces.push_back(row);
        // An empty row still gets its bar, so the number of bars does not depend on what the rows
        // hold.
        pieces.push_back(BAR);
    }
    pieces.push_back(file.after_rows);
    return pieces;
}
