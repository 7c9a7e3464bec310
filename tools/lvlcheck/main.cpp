// lvlcheck: finds what would make a level file load wrong, before anyone plays it.
//
//   lvlcheck LEVEL...
//
// For every level file it reports each problem on a line of its own, as
// "file:row:column: what is wrong" (rows and columns counted from 1; a problem in the companion
// file gives that file's line and column instead), or "file: what is wrong" when the problem
// has no place (no start, no exit). A clean file gets one line "file: ok". The exit status is 0
// when every file is clean, 1 when any problem was found, 2 when no file was given.
//
// What it looks for:
// - the level is not exactly fifteen '|'-ended rows, followed by nothing but an optional final
//   line break;
// - the companion file (the path with "inf" for its last three characters) is missing, or its
//   marker set is not ended by '|';
// - 'A' in the marker set (the loader would replace it without end), or a character in it that
//   is no marker (every such tile of the map would turn into air);
// - a marker ('S', 'B', '1' to '4') in the map that the companion file does not list;
// - any other character that has no tile image and would stay in the map (a line break, say);
// - no start 'S', or more than one; no exit 'E';
// - rows of different widths.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "world/mov_help.h"

namespace {

const char MARKERS[] = "SB1234";
// Codes that may stay in a row after loading: each has a tile image.
const char MAP_TILES[] = "AEMLTVWS";

bool contains(const char *set, char c)
{
    for (; *set != '\0'; ++set) {
        if (*set == c) {
            return true;
        }
    }
    return false;
}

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

bool read_file(const std::string &path, std::string &content)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    content = text.str();
    return true;
}

class Checker {
public:
    explicit Checker(const std::string &path) : path_(path) {}

    // Returns the number of problems reported.
    int run()
    {
        std::string content;
        if (!read_file(path_, content)) {
            report(path_ + ": cannot read the file");
            return problems_;
        }
        split_rows(content);
        read_companion();
        check_cells();
        check_widths();
        return problems_;
    }

private:
    void report(const std::string &line)
    {
        printf("%s\n", line.c_str());
        ++problems_;
    }

    std::string at(size_t row, size_t column) const
    {
        return path_ + ":" + std::to_string(row + 1) + ":" + std::to_string(column + 1) + ": ";
    }

    // The rows exactly as the loader reads them: every character up to a '|' is a cell.
    void split_rows(const std::string &content)
    {
        size_t start = 0;
        while (rows_.size() < MAP_ROWS) {
            const size_t bar = content.find('|', start);
            if (bar == std::string::npos) {
                break;
            }
            rows_.push_back(content.substr(start, bar - start));
            start = bar + 1;
        }
        if (rows_.size() < MAP_ROWS) {
            // The read that meets the end of the file still fills its row.
            const std::string rest = content.substr(start);
            report(at(rows_.size(), rest.size()) + "the file ends after " +
                   std::to_string(rows_.size()) + " rows ended by '|'; a level has " +
                   std::to_string(MAP_ROWS));
            rows_.push_back(rest);
            return;
        }
        const std::string tail = content.substr(start);
        if (!tail.empty() && tail != "\n" && tail != "\r\n") {
            const std::string more =
                tail.find('|') != std::string::npos ? "more rows follow" : "more characters follow";
            report(at(MAP_ROWS - 1, rows_.back().size() + 1) + more +
                   " the fifteenth row's '|'; only a final line break may");
        }
    }

    void read_companion()
    {
        if (path_.size() < 3) {
            report(path_ + ": the path is too short to name a companion file");
            return;
        }
        companion_ = path_.substr(0, path_.size() - 3) + "inf";
        std::string content;
        if (!read_file(companion_, content)) {
            report(companion_ + ": cannot read the companion file that lists the markers of " +
                   path_);
            return;
        }
        size_t line = 0;
        size_t column = 0;
        for (const char c : content) {
            if (c == '|') {
                return;
            }
            const std::string where = companion_ + ":" + std::to_string(line + 1) + ":" +
                                      std::to_string(column + 1) + ": ";
            if (c == TILE_AIR) {
                report(where +
                       "'A' in the marker set: the loader would find the air it leaves "
                       "behind again, for ever");
            } else if (!contains(MARKERS, c) && c != '\n' && c != '\r') {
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
        report(companion_ + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1) +
               ": the marker set is not ended by '|'");
    }

    void check_cells()
    {
        bool start_found = false;
        size_t start_row = 0;
        size_t start_column = 0;
        bool exit_found = false;
        for (size_t r = 0; r < rows_.size(); ++r) {
            const std::string &row = rows_[r];
            for (size_t c = 0; c < row.size(); ++c) {
                const char cell = row[c];
                const bool listed = listed_[static_cast<unsigned char>(cell)];
                if (contains(MARKERS, cell) && !listed) {
                    report(at(r, c) + "marker " + shown(cell) + " is not listed in " +
                           (companion_.empty() ? "a companion file" : companion_));
                } else if (!listed && !contains(MAP_TILES, cell)) {
                    report(at(r, c) + shown(cell) + " has no tile image and would stay in the map");
                }
                if (cell == TILE_START) {
                    if (start_found) {
                        report(at(r, c) + "a second start 'S'; the first is at " +
                               std::to_string(start_row + 1) + ":" +
                               std::to_string(start_column + 1));
                    } else {
                        start_found = true;
                        start_row = r;
                        start_column = c;
                    }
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

    // Rows are measured against the width most of them share (the first row's on a tie).
    void check_widths()
    {
        std::map<size_t, int> counts;
        for (const std::string &row : rows_) {
            ++counts[row.size()];
        }
        size_t common = rows_.empty() ? 0 : rows_[0].size();
        for (const auto &entry : counts) {
            if (entry.second > counts[common]) {
                common = entry.first;
            }
        }
        for (size_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].size() != common) {
                report(at(r, 0) + "the row is " + std::to_string(rows_[r].size()) +
                       " cells wide, most rows are " + std::to_string(common));
            }
        }
    }

    std::string path_;
    std::string companion_;
    std::vector<std::string> rows_;
    bool listed_[256] = {};
    int problems_ = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: lvlcheck LEVEL...\n");
        return 2;
    }
    bool clean = true;
    for (int i = 1; i < argc; ++i) {
        Checker checker(argv[i]);
        if (checker.run() == 0) {
            printf("%s: ok\n", argv[i]);
        } else {
            clean = false;
        }
    }
    return clean ? 0 : 1;
}
