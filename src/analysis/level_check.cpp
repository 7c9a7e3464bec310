#include "analysis/level_check.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>

#include "actors/enemy_kinds.h"
#include "files/regular_file.h"
#include "media/media_table.h"
#include "world/mov_help.h"

namespace level_check {

namespace {

// A level of junk would have a problem in every cell: past this many, they are only counted.
const size_t MAX_PROBLEMS = 1000;

// Bytes of a level file read at a time, as the loader reads it.
const size_t READ_BUFFER = 1 << 16;

// What a character can be in a level: a marker (the start, a banana, an enemy kind), a code
// that may stay in a row after loading because it has a tile image, or neither.
struct Codes {
    Codes()
    {
        for (char c : {TILE_START, IMG_BANANA}) {
            marker[static_cast<unsigned char>(c)] = true;
        }
        for (size_t k = 0; k < ENEMY_KIND_COUNT; ++k) {
            marker[static_cast<unsigned char>(ENEMY_KINDS[k].marker)] = true;
        }
        for (const MediaFile &file : MEDIA_TABLE) {
            if (file.kind == MediaKind::TILE) {
                tile[static_cast<unsigned char>(file.code)] = true;
            }
        }
    }
    bool marker[256] = {};
    bool tile[256] = {};
};

const Codes &codes()
{
    static const Codes table;
    return table;
}

bool is_marker(char c)
{
    return codes().marker[static_cast<unsigned char>(c)];
}

bool has_tile(char c)
{
    return codes().tile[static_cast<unsigned char>(c)];
}

// A level file read in large pieces, as the loader reads it: a wide level runs to megabytes.
class Pieces {
public:
    explicit Pieces(std::streambuf &file) : file_(file), buffer_(READ_BUFFER) {}

    // The cells up to the next '|': returns how many there are, but keeps only those the loader
    // keeps, so that a file of one endless row is never held whole. ended tells whether a '|'
    // ended them.
    size_t row(std::string &cells, bool &ended)
    {
        size_t length = 0;
        while (fill()) {
            const char *begin = buffer_.data() + pos_;
            const char *bar = static_cast<const char *>(memchr(begin, '|', end_ - pos_));
            const size_t n = bar ? static_cast<size_t>(bar - begin) : end_ - pos_;
            if (length < MAX_ROW_CELLS) {
                cells.append(begin, std::min(n, MAX_ROW_CELLS - length));
            }
            length += n;
            pos_ += n;
            if (bar) {
                ++pos_;
                ended = true;
                return length;
            }
        }
        return length;
    }

    // The first three characters of the rest of the file, and whether a '|' is among the rest.
    void rest(std::string &start, bool &bar)
    {
        while (fill()) {
            const char *begin = buffer_.data() + pos_;
            const size_t n = end_ - pos_;
            start.append(begin, std::min(n, 3 - std::min<size_t>(start.size(), 3)));
            bar = bar || memchr(begin, '|', n) != nullptr;
            pos_ = end_;
        }
    }

private:
    bool fill()
    {
        if (pos_ == end_) {
            const std::streamsize got =
                file_.sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            pos_ = 0;
            end_ = got > 0 ? static_cast<size_t>(got) : 0;
        }
        return pos_ < end_;
    }

    std::streambuf &file_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
};

// A character as a report shows it: printable ones in quotes, the others by name or code.
std::string shown(char c)
{
    switch (c) {
    case '\n':
        return "a line break";
    case '\r':
        return "a carriage return";
    case '\t':
        return "a tab";
    default:
        break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) {
        char text[16];
        snprintf(text, sizeof text, "byte 0x%02x", u);
        return text;
    }
    return std::string("'") + c + "'";
}

// The cells of a row that the loader keeps.
size_t kept(const std::string &row)
{
    return row.size() < MAX_ROW_CELLS ? row.size() : MAX_ROW_CELLS;
}

class Checker {
public:
    explicit Checker(const std::string &path) : path_(path), companion_(companion_path(path)) {}

    std::vector<Problem> in_memory(const std::vector<std::string> &rows, const Companion &companion)
    {
        if (rows.size() != static_cast<size_t>(MAP_ROWS)) {
            report(path_ + ": the level has " + std::to_string(rows.size()) +
                   " rows; a level has " + std::to_string(MAP_ROWS));
        }
        for (const std::string &row : rows) {
            lengths_.push_back(row.size());
        }
        check_companion(companion);
        check_map(rows, rows.size());
        return result();
    }

    std::vector<Problem> on_disk()
    {
        std::vector<std::string> rows;
        size_t complete = 0;
        if (!read_rows(rows, complete)) {
            report(path_ + ": cannot read the file");
            return result();
        }
        check_companion(read_companion());
        check_map(rows, complete);
        return result();
    }

private:
    std::vector<Problem> result()
    {
        if (unlisted_ > 0) {
            problems_.push_back(
                {path_ + ": " + std::to_string(unlisted_) + " more problems are not listed", -1,
                 -1});
        }
        return problems_;
    }

    void report(const std::string &text, int column = -1, int row = -1)
    {
        if (room()) {
            problems_.push_back({text, column, row});
        }
    }

    // Whether another problem is listed; when not, it is counted. For checks of every cell,
    // before their text is made.
    bool room()
    {
        if (problems_.size() < MAX_PROBLEMS) {
            return true;
        }
        ++unlisted_;
        return false;
    }

    void report_at(size_t row, size_t column, const std::string &what, bool on_the_cell)
    {
        report(
            path_ + ":" + std::to_string(row + 1) + ":" + std::to_string(column + 1) + ": " + what,
            on_the_cell ? static_cast<int>(column) : -1, static_cast<int>(row));
    }

    // The rows exactly as the loader reads them: every character up to a '|' is a cell. complete
    // counts the rows ended by '|'; the read that meets the end of the file still fills its row.
    bool read_rows(std::vector<std::string> &rows, size_t &complete)
    {
        std::filebuf file;
        if (!is_regular_file(path_) ||
            file.open(path_, std::ios::in | std::ios::binary) == nullptr) {
            return false;
        }
        Pieces pieces(file);
        while (rows.size() < static_cast<size_t>(MAP_ROWS)) {
            rows.emplace_back();
            bool ended = false;
            lengths_.push_back(pieces.row(rows.back(), ended));
            if (!ended) {
                report_at(rows.size() - 1, lengths_.back(),
                          "the file ends after " + std::to_string(complete) +
                              " rows ended by '|'; a level has " + std::to_string(MAP_ROWS),
                          false);
                return true;
            }
            ++complete;
        }
        check_tail(pieces, lengths_.back());
        return true;
    }

    // Whatever follows the fifteenth '|' is never read; only a final line break belongs there.
    void check_tail(Pieces &pieces, size_t last_length)
    {
        std::string start;
        bool more_rows = false;
        pieces.rest(start, more_rows);
        if (!start.empty() && start != "\n" && start != "\r\n") {
            report_at(MAP_ROWS - 1, last_length + 1,
                      std::string(more_rows ? "more rows follow" : "more characters follow") +
                          " the fifteenth row's '|'; only a final line break may",
                      false);
        }
    }

    Companion read_companion()
    {
        Companion companion;
        if (companion_.empty()) {
            return companion;
        }
        std::ifstream file;
        if (is_regular_file(companion_)) {
            file.open(companion_, std::ios::binary);
        }
        if (!file.is_open()) {
            return companion;
        }
        companion.readable = true;
        std::getline(file, companion.marker_set, '|');
        companion.ended = !file.eof();
        return companion;
    }

    void check_companion(const Companion &companion)
    {
        if (companion_.empty()) {
            report(path_ + ": the path is too short to name a companion file");
            return;
        }
        if (!companion.readable) {
            report(companion_ + ": cannot read the companion file that lists the markers of " +
                   path_);
            return;
        }
        companion_read_ = true;
        size_t line = 0;
        size_t column = 0;
        for (const char c : companion.marker_set) {
            const std::string where = companion_ + ":" + std::to_string(line + 1) + ":" +
                                      std::to_string(column + 1) + ": ";
            if (c == TILE_AIR) {
                report(where +
                       "'A' in the marker set: the loader would find the air it leaves "
                       "behind again, for ever");
            } else if (!is_marker(c) && c != '\n' && c != '\r') {
                report(where + shown(c) + " in the marker set is no marker; every " + shown(c) +
                       " of the map would turn into air");
            }
            listed_[static_cast<unsigned char>(c)] = true;
            if (c == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        if (!companion.ended) {
            report(companion_ + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) +
                   ": the marker set is not ended by '|'");
        }
    }

    void check_map(const std::vector<std::string> &rows, size_t complete)
    {
        check_lengths();
        check_cells(rows);
        check_widths(rows, complete);
    }

    void check_lengths()
    {
        for (size_t r = 0; r < lengths_.size(); ++r) {
            if (lengths_[r] > MAX_ROW_CELLS) {
                report_at(r, MAX_ROW_CELLS,
                          "the row is " + std::to_string(lengths_[r]) +
                              " cells long; the loader keeps " + std::to_string(MAX_ROW_CELLS) +
                              " and drops the rest",
                          true);
            }
        }
    }

    void check_cells(const std::vector<std::string> &rows)
    {
        bool start_found = false;
        size_t start_row = 0;
        size_t start_column = 0;
        bool exit_found = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string &row = rows[r];
            for (size_t c = 0; c < kept(row); ++c) {
                const char cell = row[c];
                const bool listed = listed_[static_cast<unsigned char>(cell)];
                // Without a companion file nothing is listed; that was said once already.
                if (is_marker(cell) && !listed) {
                    if (companion_read_ && room()) {
                        report_at(r, c, "marker " + shown(cell) + " is not listed in " + companion_,
                                  true);
                    }
                } else if (!listed && !has_tile(cell) && room()) {
                    report_at(r, c, shown(cell) + " has no tile image and would stay in the map",
                              true);
                }
                if (cell == TILE_START && !start_found) {
                    start_found = true;
                    start_row = r;
                    start_column = c;
                } else if (cell == TILE_START && room()) {
                    report_at(r, c,
                              "a second start 'S'; the first is at " +
                                  std::to_string(start_row + 1) + ":" +
                                  std::to_string(start_column + 1),
                              true);
                }
                if (cell == TILE_EXIT && !listed) {
                    exit_found = true;
                }
            }
        }
        if (!start_found) {
            report(path_ + ": no start 'S' in the map");
        }
        if (!exit_found) {
            report(path_ + ": no exit 'E' in the map");
        }
    }

    // Rows are measured against the width most of them share (the first row's on a tie). Only
    // the complete rows count: a file that ends early was reported already.
    void check_widths(const std::vector<std::string> &rows, size_t complete)
    {
        std::map<size_t, int> counts;
        for (size_t r = 0; r < complete; ++r) {
            ++counts[kept(rows[r])];
        }
        size_t common = complete == 0 ? 0 : kept(rows[0]);
        for (const auto &entry : counts) {
            if (entry.second > counts[common]) {
                common = entry.first;
            }
        }
        for (size_t r = 0; r < complete; ++r) {
            if (kept(rows[r]) != common) {
                report_at(r, 0,
                          "the row is " + std::to_string(kept(rows[r])) +
                              " cells wide, most rows are " + std::to_string(common),
                          false);
            }
        }
    }

    std::string path_;
    std::string companion_;
    bool companion_read_ = false;
    std::vector<size_t> lengths_;  // of the rows, before the loader's cut
    bool listed_[256] = {};
    std::vector<Problem> problems_;
    size_t unlisted_ = 0;
};

}  // namespace

std::vector<Problem> check(const std::string &path, const std::vector<std::string> &rows,
                           const Companion &companion)
{
    return Checker(path).in_memory(rows, companion);
}

std::vector<Problem> check_file(const std::string &path)
{
    return Checker(path).on_disk();
}

}  // namespace level_check
