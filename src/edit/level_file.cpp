#include "edit/level_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "actors/enemy_kinds.h"
#include "analysis/level_check.h"
#include "files/regular_file.h"

using level_check::MAX_ROW_CELLS;

namespace {

// Bytes read at a time: a level of 65,536 columns is read in one go.
const size_t READ_CHUNK = 1 << 20;
// A file larger than fifteen rows of the longest the game keeps holds no more level: reading
// stops there rather than going through a huge file for nothing.
const size_t MAX_LEVEL_BYTES = (MAX_ROW_CELLS + 1) * MAP_ROWS + READ_CHUNK;
// What follows the rows, or the marker set, is kept up to this size.
const size_t MAX_KEPT_TAIL = 1 << 20;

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
std::string why_not_opened(const RegularFile &file)
{
    return file.error() != 0 ? strerror(file.error()) : "it is " + kind_of_file(file.mode());
}

// Hands the file to consume piece by piece, up to limit bytes in all. Returns false when a read
// fails, with the reason in why; sets cut when the file goes on past limit.
template <typename Consume>
bool read_pieces(int fd, size_t limit, Consume consume, bool &cut, std::string &why)
{
    std::unique_ptr<char[]> buffer(new char[READ_CHUNK]);
    size_t total = 0;
    cut = false;
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), READ_CHUNK);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = strerror(errno);
            return false;
        }
        if (got == 0) {
            return true;
        }
        size_t size = static_cast<size_t>(got);
        if (total + size > limit) {
            size = limit - total;
            cut = true;
        }
        consume(buffer.get(), size);
        total += size;
        if (cut) {
            return true;
        }
    }
}

// Splits the level file as the loader does: fifteen fields, each ended by '|'.
class RowSplitter {
public:
    explicit RowSplitter(LevelFile &file) : file_(file) {}

    void consume(const char *data, size_t size)
    {
        const char *end = data + size;
        while (data < end) {
            if (row_ == MAP_ROWS) {
                keep_tail(data, static_cast<size_t>(end - data));
                return;
            }
            const char *bar = static_cast<const char *>(memchr(data, '|', end - data));
            const char *field_end = bar ? bar : end;
            keep_cells(data, static_cast<size_t>(field_end - data));
            if (!bar) {
                return;
            }
            ++row_;
            data = bar + 1;
        }
    }

    int rows_ended() const { return row_; }
    const size_t *cells_dropped() const { return dropped_; }
    size_t tail_dropped() const { return tail_dropped_; }

private:
    void keep_cells(const char *data, size_t size)
    {
        std::string &row = file_.rows[row_];
        const size_t room = MAX_ROW_CELLS - row.size();
        const size_t kept = size < room ? size : room;
        row.append(data, kept);
        dropped_[row_] += size - kept;
    }

    void keep_tail(const char *data, size_t size)
    {
        const size_t room = MAX_KEPT_TAIL - file_.after_rows.size();
        const size_t kept = size < room ? size : room;
        file_.after_rows.append(data, kept);
        tail_dropped_ += size - kept;
    }

    LevelFile &file_;
    int row_ = 0;
    size_t dropped_[MAP_ROWS] = {};
    size_t tail_dropped_ = 0;
};

void read_rows(const std::string &path, LevelFile &file, LevelRead &result)
{
    const RegularFile level(path);
    if (level.error() == ENOENT) {
        result.missing = true;
        result.notes.push_back(path + " does not exist yet: a new level");
        return;
    }
    if (level.fd() < 0) {
        result.notes.push_back("cannot read " + path + ": " + why_not_opened(level));
        return;
    }
    result.found = true;
    RowSplitter splitter(file);
    bool cut = false;
    std::string why;
    const bool read_all = read_pieces(
        level.fd(), MAX_LEVEL_BYTES,
        [&](const char *data, size_t size) { splitter.consume(data, size); }, cut, why);
    if (!read_all) {
        result.notes.push_back("reading " + path + " failed (" + why + "): what was read is shown");
    }
    if (cut) {
        result.notes.push_back(path + " is larger than any level: only its first " +
                               std::to_string(MAX_LEVEL_BYTES) + " bytes are read");
    }
    for (int r = 0; r < MAP_ROWS; ++r) {
        if (splitter.cells_dropped()[r] > 0) {
            result.notes.push_back(
                "row " + std::to_string(r) +
                " is longer than the game keeps: " + std::to_string(splitter.cells_dropped()[r]) +
                " cells past column " + std::to_string(MAX_ROW_CELLS - 1) + " are left out");
        }
    }
    if (splitter.rows_ended() < MAP_ROWS) {
        result.notes.push_back(path + " ends after " + std::to_string(splitter.rows_ended()) +
                               " of its 15 '|'-ended rows: the rest are empty");
    }
    if (splitter.tail_dropped() > 0) {
        result.notes.push_back(std::to_string(splitter.tail_dropped()) +
                               " bytes after the last row are left out");
    }
}

// The first field of the companion, and its '|' with what follows.
void read_markers(const std::string &path, LevelFile &file, LevelRead &result)
{
    const std::string companion = level_check::companion_path(path);
    if (companion.empty()) {
        result.notes.push_back("the path " + path + " is too short to have a companion file");
        return;
    }
    const RegularFile markers(companion);
    if (markers.fd() < 0) {
        // A new level has no companion yet; that is no news.
        if (result.found || markers.error() != ENOENT) {
            result.notes.push_back("cannot read the companion " + companion + ": " +
                                   why_not_opened(markers) + "; saving writes it");
        }
        return;
    }
    std::string text;
    bool cut = false;
    std::string why;
    const bool read_all = read_pieces(
        markers.fd(), 2 * MAX_KEPT_TAIL,
        [&](const char *data, size_t size) { text.append(data, size); }, cut, why);
    if (!read_all) {
        result.notes.push_back("reading " + companion + " failed (" + why + ")");
    }
    if (cut) {
        result.notes.push_back(companion + " is larger than any marker list: only its first " +
                               std::to_string(text.size()) + " bytes are read");
    }
    const size_t bar = text.find('|');
    file.marker_set = text.substr(0, bar);
    file.after_markers = bar == std::string::npos ? std::string() : text.substr(bar);
}

}  // namespace

const std::string &marker_codes()
{
    static const std::string codes = [] {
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
    file = LevelFile();
    LevelRead result;
    read_rows(path, file, result);
    read_markers(path, file, result);
    return result;
}

std::vector<std::string_view> level_pieces(const LevelFile &file)
{
    static const std::string_view BAR("|");
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * MAP_ROWS + 1);
    for (const std::string &row : file.rows) {
        pieces.push_back(row);
        pieces.push_back(BAR);
    }
    pieces.push_back(file.after_rows);
    return pieces;
}
