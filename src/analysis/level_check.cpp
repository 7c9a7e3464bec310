/*
 * Checks a level, from disk or from memory, and turns what it finds into problem records and then
 * into text. Both ways in feed one Checker, which looks at the companion's marker set first and at
 * the map second, because whether a map cell is right depends on which characters the set lists.
 * Findings pass through a capped list, so a junk level gives a bounded report. Places are kept
 * counted from 0 and become 1-based only when text is made. The tables of known characters come
 * from the enemy registry and the media table, so a new kind or tile is picked up here without an
 * edit.
 */
#include "analysis/level_check.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "actors/enemy_kinds.h"
#include "files/regular_file.h"
#include "media/media_table.h"
#include "world/mov_help.h"

namespace level_check {

namespace {

// A level of junk would have a problem in every cell: past this many, they are only counted.
const size_t MAX_PROBLEMS = 1000;

// What a character can be in a level: a marker (the start, a banana, an enemy kind), a code
// that may stay in a row after loading because it has a tile image, or neither.
struct Codes {
    // The casts to unsigned char matter wherever these tables are indexed: where char is signed, a
    // byte such as 0xe9 would otherwise be a negative index.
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
    // Built on the first call and shared by all later checks; it is read only from then on.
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
    // Going through unsigned char keeps bytes above 127 positive, so 0xe9 prints as "byte 0xe9"
    // and not as a sign-extended number. The longest result is 9 characters, well within the
    // buffer.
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

// The start is a marker too but is left out here, since only bananas and enemies count towards
// MAX_LEVEL_ACTORS.
bool is_actor(char c)
{
    return c == IMG_BANANA || find_enemy_kind(c) != nullptr;
}

// Builds a problem with a place in the level file; in_companion moves a problem over to the
// companion. With on_cell false the column still shows in the text, but map_column gives -1, so
// the problem stands for the whole row.
Problem at(What what, size_t row, size_t column, bool on_cell)
{
    Problem problem;
    problem.what = what;
    problem.row = static_cast<long long>(row);
    problem.column = static_cast<long long>(column);
    problem.on_cell = on_cell;
    return problem;
}

// Row and column keep their default of -1, which place_of turns into no place at all.
Problem nowhere(What what, File file = File::LEVEL)
{
    Problem problem;
    problem.what = what;
    problem.file = file;
    return problem;
}

// The meaning of count and other depends on the problem's What: an errno, a length, or the row and
// column of another cell. message must read them the way the reporting call filled them.
Problem counted(Problem problem, unsigned long long count, long long other = 0)
{
    problem.count = static_cast<long long>(count);
    problem.other = other;
    return problem;
}

Problem coded(Problem problem, char code)
{
    problem.code = code;
    return problem;
}

// Runs one check and is then spent: the listed characters, row lengths and problems pile up in its
// fields and are never cleared, so each check needs a new Checker. The companion has to be checked
// before the map, because check_cells reads listed_ and companion_read_.
class Checker {
public:
    explicit Checker(const std::string &path) : path_(path), companion_(companion_path(path)) {}

    std::vector<Problem> in_memory(const std::vector<std::string> &rows, const Companion &companion)
    {
        if (rows.size() != static_cast<size_t>(MAP_ROWS)) {
            report(counted(nowhere(What::ROW_COUNT), rows.size()));
        }
        for (const std::string &row : rows) {
            lengths_.push_back(row.size());
        }
        check_companion(companion);
        // Rows in memory have no '|' that could be missing, so all of them count as complete.
        check_map(rows, rows.size());
        return result();
    }

    std::vector<Problem> on_disk()
    {
        level_reader::LevelData data = level_reader::read_level(path_);
        if (!data.level_read) {
            report(nowhere(What::CANNOT_READ_LEVEL));
            // Without a level there is nothing to compare the companion with, so it is not looked
            // at.
            return result();
        }
        report_read_failures(data, level_reader::File::LEVEL);
        const size_t complete = static_cast<size_t>(data.rows_ended);
        if (complete < static_cast<size_t>(MAP_ROWS)) {
            // The place is just past the last character of the unfinished row, where the file
            // stops. With 3 ended rows and 7 characters after them, that is row 3, column 7,
            // printed as 4:8.
            report(counted(at(What::ENDS_EARLY, complete, data.row_lengths[complete], false),
                           complete));
        } else {
            check_tail(data, data.row_lengths[MAP_ROWS - 1]);
        }
        std::vector<std::string> rows;
        // An unfinished last row is included, so its cells are checked too; only the width check
        // leaves it out, through complete. Moving the rows empties data.rows, which nothing below
        // reads. The lengths come from row_lengths because a row's text may have been cut.
        for (int r = 0; r < data.rows_read; ++r) {
            rows.push_back(std::move(data.rows[r]));
            lengths_.push_back(data.row_lengths[r]);
        }
        report_read_failures(data, level_reader::File::COMPANION);
        check_companion(data);
        check_map(rows, complete);
        return result();
    }

private:
    std::vector<Problem> result()
    {
        if (unlisted_ > 0) {
            // Added directly and not through report, which would only count it once the list is
            // full. With 1250 problems the list holds 1000 and then this one, with count 250.
            problems_.push_back(counted(nowhere(What::MORE_PROBLEMS), unlisted_));
        }
        return problems_;
    }

    // Past the first MAX_PROBLEMS, a problem is only counted.
    void report(const Problem &problem)
    {
        if (problems_.size() < MAX_PROBLEMS) {
            problems_.push_back(problem);
        } else {
            ++unlisted_;
        }
    }

    void report_read_failures(const level_reader::LevelData &data, level_reader::File file)
    {
        for (const level_reader::Problem &problem : data.problems) {
            if (problem.file == file && problem.what == level_reader::What::READ_FAILED) {
                report(counted(
                    nowhere(What::READ_FAILED,
                            file == level_reader::File::LEVEL ? File::LEVEL : File::COMPANION),
                    problem.count));
            }
        }
    }

    // A marker set longer than the reader keeps is checked in the part it keeps, with every
    // character of the whole set listed; its end is not looked for.
    void check_companion(const level_reader::LevelData &data)
    {
        for (const level_reader::Problem &problem : data.problems) {
            if (problem.what == level_reader::What::MARKER_SET_CUT) {
                // The -1 values leave the problem without a place, as it concerns the whole set.
                report(in_companion(counted(nowhere(What::MARKER_SET_TOO_LONG), problem.count), -1,
                                    -1));
                for (const char c : data.listed) {
                    listed_[static_cast<unsigned char>(c)] = true;
                }
                // Must be set before the call below, which would otherwise report the cut set as
                // not ended.
                cut_ = true;
            }
        }
        check_companion(Companion{data.companion_read, data.marker_set, data.marker_set_ended});
    }

    // Whatever follows the fifteenth '|' is never read; only a final line break belongs there.
    void check_tail(const level_reader::LevelData &data, unsigned long long last_length)
    {
        // Three characters are enough to tell a lone line break from one with something after it:
        // "\n" passes, while "\n\n" and "\r\nx" do not.
        const std::string start = data.after_rows.substr(0, 3);
        if (!start.empty() && start != "\n" && start != "\r\n") {
            // Index last_length is the '|' itself, so the first character after it is one further.
            report(at(data.more_rows ? What::MORE_ROWS_FOLLOW : What::MORE_TEXT_FOLLOWS,
                      MAP_ROWS - 1, last_length + 1, false));
        }
    }

    void check_companion(const Companion &companion)
    {
        if (companion_.empty()) {
            report(nowhere(What::NO_COMPANION_PATH));
            return;
        }
        if (!companion.readable) {
            report(nowhere(What::CANNOT_READ_COMPANION, File::COMPANION));
            return;
        }
        // Stays false on both early returns above, which keeps check_cells from reporting every
        // marker of the map as unlisted.
        companion_read_ = true;
        size_t line = 0;
        size_t column = 0;
        for (const char c : companion.marker_set) {
            if (c == TILE_AIR) {
                // Air gets its own problem, not the general one for non-markers, because its
                // effect on the loader is a different one.
                report(in_companion(nowhere(What::AIR_IN_MARKER_SET), line, column));
            } else if (!is_marker(c) && c != '\n' && c != '\r') {
                report(in_companion(coded(nowhere(What::NOT_A_MARKER), c), line, column));
            }
            // Wrong characters are listed as well, since the loader replaces whatever the set
            // holds. The map check then treats them as replaced and asks for no tile image.
            listed_[static_cast<unsigned char>(c)] = true;
            if (c == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        if (!companion.ended && !cut_) {
            // Line and column now stand just past the last character, where the '|' was expected.
            report(in_companion(nowhere(What::MARKER_SET_NOT_ENDED), line, column));
        }
    }

    static Problem in_companion(Problem problem, long long line, long long column)
    {
        problem.file = File::COMPANION;
        problem.row = line;
        problem.column = column;
        return problem;
    }

    // complete is the number of leading rows that were properly ended; it must not exceed
    // rows.size(), as check_widths indexes rows up to it.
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
                // Counted from 0, column MAX_ROW_CELLS is the first cell that gets dropped.
                report(counted(at(What::ROW_TOO_LONG, r, MAX_ROW_CELLS, true), lengths_[r]));
            }
        }
    }

    // One pass over the cells the loader keeps. What lies past the cut is ignored, so a start or
    // an exit there counts as missing.
    void check_cells(const std::vector<std::string> &rows)
    {
        bool start_found = false;
        size_t start_row = 0;
        size_t start_column = 0;
        bool exit_found = false;
        unsigned long long actors = 0;
        Problem swarm;
        for (size_t r = 0; r < rows.size(); ++r) {
            const std::string &row = rows[r];
            for (size_t c = 0; c < kept(row); ++c) {
                const char cell = row[c];
                const bool listed = listed_[static_cast<unsigned char>(cell)];
                // Without a companion file nothing is listed; that was said once already.
                if (is_marker(cell) && !listed) {
                    if (companion_read_) {
                        report(coded(at(What::UNLISTED_MARKER, r, c, true), cell));
                    }
                } else if (!listed && !has_tile(cell)) {
                    report(coded(at(What::NO_TILE_IMAGE, r, c, true), cell));
                }
                // The order of the conditions matters: actors grows only for a listed banana or
                // enemy. The equality holds once, at the first cell past the limit, and fixes the
                // place; the report waits until the loop has the full total.
                if (listed && is_actor(cell) && ++actors == MAX_LEVEL_ACTORS + 1) {
                    swarm = at(What::TOO_MANY_ACTORS, r, c, true);
                }
                if (cell == TILE_START && !start_found) {
                    start_found = true;
                    start_row = r;
                    start_column = c;
                } else if (cell == TILE_START) {
                    // Each further start points back to the first one, with its row in count and
                    // its column in other, both from 0.
                    report(counted(at(What::SECOND_START, r, c, true), start_row,
                                   static_cast<long long>(start_column)));
                }
                // An exit that the marker set lists would be turned into air, so it does not count
                // as one.
                if (cell == TILE_EXIT && !listed) {
                    exit_found = true;
                }
            }
        }
        if (actors > MAX_LEVEL_ACTORS) {
            report(counted(swarm, actors));
        }
        if (!start_found) {
            report(nowhere(What::NO_START));
        }
        if (!exit_found) {
            report(nowhere(What::NO_EXIT));
        }
    }

    // Rows are measured against the width most of them share (the first row's on a tie). Only
    // the complete rows count: a file that ends early was reported already.
    void check_widths(const std::vector<std::string> &rows, size_t complete)
    {
        // Maps a width to the number of complete rows that have it, measured after the loader's
        // cut, so two overlong rows of different lengths count as equal.
        std::map<size_t, int> counts;
        for (size_t r = 0; r < complete; ++r) {
            ++counts[kept(rows[r])];
        }
        size_t common = complete == 0 ? 0 : kept(rows[0]);
        for (const auto &entry : counts) {
            // The strict comparison keeps the first row's width on a tie. Between other widths
            // that tie, the smaller wins, since the map runs in ascending order. For widths 98,
            // 100, 100 the common one is 100, and the first row is reported with count 98 and
            // other 100.
            if (entry.second > counts[common]) {
                common = entry.first;
            }
        }
        for (size_t r = 0; r < complete; ++r) {
            if (kept(rows[r]) != common) {
                report(counted(at(What::UNEVEN_ROW, r, 0, false), kept(rows[r]),
                               static_cast<long long>(common)));
            }
        }
    }

    std::string path_;
    std::string companion_;
    bool companion_read_ = false;
    bool cut_ = false;                         // the marker set is longer than the reader keeps
    // Kept apart from the rows because the rows may already be cut when they arrive, which would
    // hide how long they were.
    std::vector<unsigned long long> lengths_;  // of the rows, before the loader's cut
    bool listed_[256] = {};
    std::vector<Problem> problems_;
    size_t unlisted_ = 0;
};

std::string place_of(const Problem &problem)
{
    if (problem.row < 0) {
        return "";
    }
    return ":" + std::to_string(problem.row + 1) + ":" + std::to_string(problem.column + 1);
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point to a
// new What without a sentence; until it has one, its message is empty.
std::string message(const Problem &p, const std::string &level_path)
{
    const std::string companion = companion_path(level_path);
    switch (p.what) {
    case What::CANNOT_READ_LEVEL:
        return "cannot read the file";
    case What::READ_FAILED:
        return "reading the file failed part way (" + system_reason(static_cast<int>(p.count)) +
               "); the game takes it to end there";
    case What::ROW_COUNT:
        return "the level has " + std::to_string(p.count) + " rows; a level has " +
               std::to_string(MAP_ROWS);
    case What::ENDS_EARLY:
        return "the file ends after " + std::to_string(p.count) +
               " rows ended by '|'; a level has " + std::to_string(MAP_ROWS);
    case What::MORE_ROWS_FOLLOW:
        return "more rows follow the fifteenth row's '|'; only a final line break may";
    case What::MORE_TEXT_FOLLOWS:
        return "more characters follow the fifteenth row's '|'; only a final line break may";
    case What::NO_COMPANION_PATH:
        return "the path is too short to name a companion file";
    case What::CANNOT_READ_COMPANION:
        return "cannot read the companion file that lists the markers of " + level_path;
    case What::AIR_IN_MARKER_SET:
        return "'A' in the marker set: the loader would find the air it leaves behind again, for "
               "ever";
    case What::NOT_A_MARKER:
        return shown(p.code) + " in the marker set is no marker; every " + shown(p.code) +
               " of the map would turn into air";
    case What::MARKER_SET_NOT_ENDED:
        return "the marker set is not ended by '|'";
    case What::MARKER_SET_TOO_LONG:
        return "the marker set is " + std::to_string(p.count) + " bytes long; only its first " +
               std::to_string(level_reader::MAX_KEPT_BYTES) +
               " are checked, and kept by the editor";
    case What::ROW_TOO_LONG:
        return "the row is " + std::to_string(p.count) + " cells long; the loader keeps " +
               std::to_string(MAX_ROW_CELLS) + " and drops the rest";
    case What::UNLISTED_MARKER:
        return "marker " + shown(p.code) + " is not listed in " + companion;
    case What::NO_TILE_IMAGE:
        return shown(p.code) + " has no tile image and would stay in the map";
    case What::SECOND_START:
        // The first start's place is stored from 0, so row 2, column 4 reads 3:5, matching the
        // places that text prints.
        return "a second start 'S'; the first is at " + std::to_string(p.count + 1) + ":" +
               std::to_string(p.other + 1);
    case What::NO_START:
        return "no start 'S' in the map";
    case What::NO_EXIT:
        return "no exit 'E' in the map";
    case What::UNEVEN_ROW:
        return "the row is " + std::to_string(p.count) + " cells wide, most rows are " +
               std::to_string(p.other);
    case What::TOO_MANY_ACTORS:
        return "the map holds " + std::to_string(p.count) +
               " enemies and bananas; the game makes the first " +
               std::to_string(MAX_LEVEL_ACTORS) +
               ", and from this cell on each marker only leaves its tile";
    case What::MORE_PROBLEMS:
        return std::to_string(p.count) + " more problems are not listed";
    }
    return "";
}

std::string text(const Problem &problem, const std::string &level_path)
{
    // The line begins with the file that holds the place, so that row and column can be looked up
    // there; the message still gets the level's path and derives the companion's name from it.
    const std::string file =
        problem.file == File::COMPANION ? companion_path(level_path) : level_path;
    return file + place_of(problem) + ": " + message(problem, level_path);
}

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
