#include "levelfile/level_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "files/regular_file.h"

namespace level_reader {

namespace {

// Bytes read at a time: a wide level runs to megabytes, and each piece costs a system call.
const size_t READ_BUFFER = 1 << 16;

// Appends as much of the bytes as fits under limit; returns how many were kept. The string grows
// by doubling, as a string does, but never past limit, so that a row of the longest kind holds
// no more than it keeps.
size_t keep(std::string &kept, const char *bytes, size_t n, size_t limit)
{
    const size_t taken = std::min(n, limit - std::min(limit, kept.size()));
    if (taken == 0) {
        return 0;
    }
    const size_t needed = kept.size() + taken;
    if (needed > kept.capacity()) {
        // reserve on a string that holds something may round up to twice its capacity, past
        // limit: a fresh string reserves what it is asked.
        std::string bigger;
        bigger.reserve(std::min(std::max(needed, 2 * kept.capacity()), limit));
        bigger.append(kept);
        kept.swap(bigger);
    }
    kept.append(bytes, taken);
    return taken;
}

// One of the two files, opened once: a FIFO, a device or a directory is refused before anything
// reads it, and the bytes come from that same descriptor.
class Source {
public:
    Source(File which, const std::string &path, std::vector<Problem> &problems)
        : which_(which), file_(path), problems_(problems)
    {
        if (file_.fd() >= 0) {
            return;
        }
        if (file_.error() == ENOENT) {
            add(What::MISSING);
        } else if (file_.error() != 0) {
            add(What::UNREADABLE, static_cast<unsigned>(file_.error()));
        } else {
            add(What::NOT_REGULAR, file_.mode());
        }
    }

    bool opened() const { return file_.fd() >= 0; }

    // The next piece of the file; empty at its end or after a failed read, which is a problem.
    size_t next(char *buffer)
    {
        for (;;) {
            const ssize_t got = read(file_.fd(), buffer, READ_BUFFER);
            if (got >= 0) {
                consumed_ += static_cast<unsigned long long>(got);
                return static_cast<size_t>(got);
            }
            if (errno != EINTR) {
                add(What::READ_FAILED, static_cast<unsigned>(errno));
                return 0;
            }
        }
    }

    // What the file holds past the bytes read so far and not kept, by its size when it was
    // opened (it may change while it is read): at least one, since a byte past the limit was seen.
    unsigned long long left_out(size_t unkept) const
    {
        const unsigned long long size = static_cast<unsigned long long>(file_.size());
        const unsigned long long past = size > consumed_ ? size - consumed_ : 0;
        return std::max<unsigned long long>(past + unkept, 1);
    }

    void add(What what, unsigned long long count = 0, long long row = -1, long long column = -1)
    {
        problems_.push_back({which_, what, row, column, count});
    }

private:
    File which_;
    RegularFile file_;
    std::vector<Problem> &problems_;
    unsigned long long consumed_ = 0;
};

class Reader {
public:
    Reader() : buffer_(new char[READ_BUFFER]) {}

    // Each read empties its row as it begins, as a delimited read of a stream does: the first at
    // once, each next one when the '|' before it is found. Rows that no read reaches keep what
    // they held, and a row keeps its storage from one load to the next.
    void read_rows(const std::string &path, LevelData &data, std::string *rows)
    {
        Source level(File::LEVEL, path, data.problems);
        if (!level.opened()) {
            return;
        }
        data.level_read = true;
        int row = 0;
        rows[0].clear();
        for (size_t n = level.next(buffer_.get()); n > 0; n = level.next(buffer_.get())) {
            const char *piece = buffer_.get();
            const char *end = piece + n;
            while (piece < end && row < MAP_ROWS) {
                const char *bar = static_cast<const char *>(memchr(piece, '|', end - piece));
                const size_t cells = static_cast<size_t>((bar ? bar : end) - piece);
                keep(rows[row], piece, cells, MAX_ROW_CELLS);
                data.row_lengths[row] += cells;
                piece += cells;
                if (bar) {
                    ++piece;
                    if (++row < MAP_ROWS) {
                        rows[row].clear();
                    }
                }
            }
            const size_t rest = static_cast<size_t>(end - piece);
            const size_t kept = keep(data.after_rows, piece, rest, MAX_KEPT_BYTES);
            data.more_rows = data.more_rows || memchr(piece, '|', kept) != nullptr;
            if (kept < rest) {
                level.add(What::AFTER_ROWS_CUT, level.left_out(rest - kept));
                break;
            }
        }
        data.rows_ended = row;
        data.rows_read = row < MAP_ROWS ? row + 1 : MAP_ROWS;
        for (int r = 0; r < data.rows_read; ++r) {
            if (data.row_lengths[r] > MAX_ROW_CELLS) {
                level.add(What::ROW_CUT, data.row_lengths[r], r, MAX_ROW_CELLS);
            }
        }
        if (row < MAP_ROWS) {
            level.add(What::ENDS_EARLY, static_cast<unsigned long long>(row), row,
                      static_cast<long long>(data.row_lengths[row]));
        }
    }

    void read_markers(const std::string &path, LevelData &data)
    {
        const std::string companion = companion_path(path);
        if (companion.empty()) {
            data.problems.push_back({File::COMPANION, What::NO_COMPANION_PATH});
            return;
        }
        Source markers(File::COMPANION, companion, data.problems);
        if (!markers.opened()) {
            return;
        }
        data.companion_read = true;
        bool seen[256] = {};
        unsigned long long length = 0;
        for (size_t n = markers.next(buffer_.get()); n > 0; n = markers.next(buffer_.get())) {
            const char *piece = buffer_.get();
            size_t cells = 0;
            if (!data.marker_set_ended) {
                const char *bar = static_cast<const char *>(memchr(piece, '|', n));
                cells = bar ? static_cast<size_t>(bar - piece) : n;
                keep(data.marker_set, piece, cells, MAX_KEPT_BYTES);
                note_each(piece, cells, seen);
                length += cells;
                data.marker_set_ended = bar != nullptr;
            }
            const size_t rest = n - cells;
            const size_t kept = keep(data.after_markers, piece + cells, rest, MAX_KEPT_BYTES);
            if (kept < rest) {
                markers.add(What::AFTER_MARKERS_CUT, markers.left_out(rest - kept));
                break;
            }
        }
        if (length > MAX_KEPT_BYTES) {
            markers.add(What::MARKER_SET_CUT, length);
        }
        for (int c = 0; c < 256; ++c) {
            if (seen[c]) {
                data.listed += static_cast<char>(c);
            }
        }
    }

private:
    static void note_each(const char *bytes, size_t n, bool *seen)
    {
        for (size_t i = 0; i < n; ++i) {
            seen[static_cast<unsigned char>(bytes[i])] = true;
        }
    }

    std::unique_ptr<char[]> buffer_;
};

}  // namespace

std::string companion_path(const std::string &level_path)
{
    const size_t n = level_path.size();
    return n < 3 ? std::string() : level_path.substr(0, n - 3) + "inf";
}

LevelData read_level(const std::string &level_path)
{
    LevelData data;
    Reader reader;
    reader.read_rows(level_path, data, data.rows);
    reader.read_markers(level_path, data);
    return data;
}

LevelData read_level_into(const std::string &level_path, std::string (&rows)[MAP_ROWS])
{
    LevelData data;
    Reader reader;
    reader.read_rows(level_path, data, rows);
    reader.read_markers(level_path, data);
    return data;
}

}  // namespace level_reader
