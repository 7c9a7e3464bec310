// The level reader on one table of level files and companions: rows, marker sets and what follows
// them, the limits on what it keeps, paths that are missing or no regular file (a FIFO is refused,
// not waited on), and sparse files of 1.5 GiB without a '|', read under an address-space budget.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "levelfile/level_reader.h"
#include "tests/support/support.h"

namespace {

using level_reader::File;
using level_reader::LevelData;
using level_reader::MAX_KEPT_BYTES;
using level_reader::MAX_ROW_CELLS;
using level_reader::Problem;
using level_reader::What;

const long long HUGE_FILE = 3LL << 29;  // 1.5 GiB
// What a read may map beyond what the test process had: the longest row the reader keeps, once
// while it grows, plus a few megabytes. Reading 1.5 GiB whole would take ten times as much.
const long long READ_BUDGET = 200LL << 20;

// Bytes as a case expects them: start, then fill up to length bytes in all. Most are plain text;
// a kept row of the longest kind is not spelled out.
struct Bytes {
    Bytes(const char *text) : start(text), length(start.size()) {}
    Bytes(std::string text) : start(std::move(text)), length(start.size()) {}
    Bytes(std::string head, size_t total, char filler)
        : start(std::move(head)), length(total), fill(filler)
    {
    }

    bool matches(const std::string &bytes) const
    {
        return bytes.size() == length && bytes.compare(0, start.size(), start) == 0 &&
               bytes.find_first_not_of(fill, start.size()) == std::string::npos;
    }

    std::string start;
    size_t length;
    char fill = 0;
};

std::string shown(const std::string &bytes)
{
    return "\"" + bytes.substr(0, 40) + (bytes.size() > 40 ? "...\"" : "\"") + " (" +
           std::to_string(bytes.size()) + " bytes)";
}

struct ReaderCase {
    const char *name;
    void (*make)();  // writes the files, in a directory of their own
    const char *path;
    bool level_read;
    std::vector<Bytes> rows;  // the first rows; the others are empty
    int rows_read;
    int rows_ended;
    Bytes after_rows;
    bool more_rows;
    bool companion_read;
    Bytes marker_set;
    std::string listed;
    bool marker_set_ended;
    Bytes after_markers;
    std::vector<Problem> problems;
    bool huge;  // read under READ_BUDGET
};

void PrintTo(const ReaderCase &c, std::ostream *out)
{
    *out << c.name;
}

// Fifteen rows: air with the start, a banana, a bouncer and a fish in row 13, and ground.
std::string level_text()
{
    std::string text;
    for (int r = 0; r < 13; ++r) {
        text += "AAAAAA|";
    }
    return text + "ASB14E|LLLLLL|";
}

std::vector<Bytes> level_rows()
{
    std::vector<Bytes> rows(13, "AAAAAA");
    rows.push_back("ASB14E");
    rows.push_back("LLLLLL");
    return rows;
}

void write_companion(const std::string &text)
{
    test::write_file("t.inf", text);
}

void make_level(const std::string &after_rows, const std::string &companion)
{
    test::write_file("t.lvl", level_text() + after_rows);
    write_companion(companion);
}

Problem problem(File file, What what, long long row = -1, long long column = -1,
                unsigned long long count = 0)
{
    return {file, what, row, column, count};
}

const Problem NO_COMPANION = problem(File::COMPANION, What::MISSING);

std::vector<ReaderCase> cases()
{
    return {
        {"whole_level",
         [] { make_level("\n", "SB14|\n"); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "\n",
         false,
         true,
         "SB14",
         "14BS",
         true,
         "|\n",
         {},
         false},
        // Line breaks are cells; only what follows the fifteenth '|' is no part of a row.
        {"line_breaks_are_cells",
         [] {
             std::string text = "AA\r\nAA|\nLL|";
             for (int r = 2; r < MAP_ROWS; ++r) {
                 text += "|";
             }
             test::write_file("t.lvl", text + "\r\n");
             write_companion("S|");
         },
         "t.lvl",
         true,
         {"AA\r\nAA", "\nLL"},
         15,
         15,
         "\r\n",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {},
         false},
        {"more_rows_than_fifteen",
         [] { make_level("AB|CD\n", "S|"); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "AB|CD\n",
         true,
         true,
         "S",
         "S",
         true,
         "|",
         {},
         false},
        // The read that meets the end fills its row with what is left; the rows after it are
        // not read.
        {"ends_early",
         [] {
             test::write_file("t.lvl", "AAA|LLL|TT");
             write_companion("S|");
         },
         "t.lvl",
         true,
         {"AAA", "LLL", "TT"},
         3,
         2,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::ENDS_EARLY, 2, 2, 2)},
         false},
        {"ends_after_a_bar",
         [] {
             test::write_file("t.lvl", "AAA|");
             write_companion("S|");
         },
         "t.lvl",
         true,
         {"AAA", ""},
         2,
         1,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::ENDS_EARLY, 1, 0, 1)},
         false},
        {"empty_file",
         [] {
             test::write_file("t.lvl", "");
             write_companion("");
         },
         "t.lvl",
         true,
         {},
         1,
         0,
         "",
         false,
         true,
         "",
         "",
         false,
         "",
         {problem(File::LEVEL, What::ENDS_EARLY, 0, 0, 0)},
         false},
        // A marker set is a set: each character once, in byte order, line breaks included.
        {"marker_set_without_bar",
         [] { make_level("", "1S1S\nB"); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         true,
         "1S1S\nB",
         "\n1BS",
         false,
         "",
         {},
         false},
        {"empty_marker_set",
         [] { make_level("", "|SB1|"); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         true,
         "",
         "",
         true,
         "|SB1|",
         {},
         false},
        {"no_companion",
         [] { test::write_file("t.lvl", level_text()); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         false,
         "",
         "",
         false,
         "",
         {NO_COMPANION},
         false},
        {"nothing_at_all",
         [] {},
         "t.lvl",
         false,
         {},
         0,
         0,
         "",
         false,
         false,
         "",
         "",
         false,
         "",
         {problem(File::LEVEL, What::MISSING), NO_COMPANION},
         false},
        {"path_too_short_for_a_companion",
         [] { test::write_file("ab", level_text()); },
         "ab",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         false,
         "",
         "",
         false,
         "",
         {problem(File::COMPANION, What::NO_COMPANION_PATH)},
         false},
        // A FIFO nobody writes to would block an open for reading: it is refused at once.
        {"fifo_as_level",
         [] {
             ASSERT_EQ(mkfifo("t.lvl", 0600), 0);
             write_companion("S|");
         },
         "t.lvl",
         false,
         {},
         0,
         0,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::NOT_REGULAR, -1, -1, S_IFIFO)},
         false},
        {"fifo_as_companion",
         [] {
             test::write_file("t.lvl", level_text());
             ASSERT_EQ(mkfifo("t.inf", 0600), 0);
         },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         false,
         "",
         "",
         false,
         "",
         {problem(File::COMPANION, What::NOT_REGULAR, -1, -1, S_IFIFO)},
         false},
        {"directories",
         [] {
             std::filesystem::create_directory("t.lvl");
             std::filesystem::create_directory("t.inf");
         },
         "t.lvl",
         false,
         {},
         0,
         0,
         "",
         false,
         false,
         "",
         "",
         false,
         "",
         {problem(File::LEVEL, What::NOT_REGULAR, -1, -1, S_IFDIR),
          problem(File::COMPANION, What::NOT_REGULAR, -1, -1, S_IFDIR)},
         false},
        {"endless_device",
         [] {
             std::filesystem::create_symlink("/dev/zero", "t.lvl");
             write_companion("S|");
         },
         "t.lvl",
         false,
         {},
         0,
         0,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::NOT_REGULAR, -1, -1, S_IFCHR)},
         false},
        // Limits: a row keeps MAX_ROW_CELLS cells; what follows the rows or the marker set, and
        // the marker set itself, keep MAX_KEPT_BYTES.
        {"row_past_the_limit",
         [] {
             test::write_sparse_file("t.lvl", MAX_ROW_CELLS + 10);
             std::ofstream(std::string("t.lvl"), std::ios::app) << std::string(MAP_ROWS, '|');
             write_companion("S|");
         },
         "t.lvl",
         true,
         {Bytes("", MAX_ROW_CELLS, '\0')},
         15,
         15,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::ROW_CUT, 0, MAX_ROW_CELLS, MAX_ROW_CELLS + 10)},
         true},
        {"long_after_rows",
         [] { make_level(std::string(2 * MAX_KEPT_BYTES, 'x'), "S|"); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         Bytes("", MAX_KEPT_BYTES, 'x'),
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::AFTER_ROWS_CUT, -1, -1, MAX_KEPT_BYTES)},
         false},
        {"long_after_markers",
         [] { make_level("", "S|" + std::string(2 * MAX_KEPT_BYTES, 'x')); },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         true,
         "S",
         "S",
         true,
         Bytes("|", MAX_KEPT_BYTES, 'x'),
         {problem(File::COMPANION, What::AFTER_MARKERS_CUT, -1, -1, MAX_KEPT_BYTES + 1)},
         false},
        // Sparse files of 1.5 GiB without a '|': one row, or one marker set, of NUL bytes.
        {"huge_level",
         [] {
             test::write_sparse_file("t.lvl", HUGE_FILE);
             write_companion("S|");
         },
         "t.lvl",
         true,
         {Bytes("", MAX_ROW_CELLS, '\0')},
         1,
         0,
         "",
         false,
         true,
         "S",
         "S",
         true,
         "|",
         {problem(File::LEVEL, What::ROW_CUT, 0, MAX_ROW_CELLS, HUGE_FILE),
          problem(File::LEVEL, What::ENDS_EARLY, 0, HUGE_FILE, 0)},
         true},
        {"huge_companion",
         [] {
             test::write_file("t.lvl", level_text());
             test::write_sparse_file("t.inf", HUGE_FILE);
         },
         "t.lvl",
         true,
         level_rows(),
         15,
         15,
         "",
         false,
         true,
         Bytes("", MAX_KEPT_BYTES, '\0'),
         std::string(1, '\0'),
         false,
         "",
         {problem(File::COMPANION, What::MARKER_SET_CUT, -1, -1, HUGE_FILE)},
         true},
    };
}

class LevelReaderTest : public testing::TestWithParam<ReaderCase> {
protected:
    test::TempDir dir;
};

TEST_P(LevelReaderTest, KeepsWhatTheFilesHoldWithinItsLimits)
{
    const ReaderCase &c = GetParam();
    c.make();
    LevelData data;
    if (c.huge) {
        // An allocation past the budget throws, and the test fails with it.
        test::AddressSpaceBudget budget(READ_BUDGET);
        data = level_reader::read_level(c.path);
    } else {
        data = level_reader::read_level(c.path);
    }

    EXPECT_EQ(data.level_read, c.level_read);
    EXPECT_EQ(data.rows_read, c.rows_read);
    EXPECT_EQ(data.rows_ended, c.rows_ended);
    for (size_t r = 0; r < static_cast<size_t>(MAP_ROWS); ++r) {
        const Bytes expected = r < c.rows.size() ? c.rows[r] : Bytes("");
        EXPECT_TRUE(expected.matches(data.rows[r])) << "row " << r << ": " << shown(data.rows[r]);
    }
    EXPECT_TRUE(c.after_rows.matches(data.after_rows)) << shown(data.after_rows);
    EXPECT_EQ(data.more_rows, c.more_rows);
    EXPECT_EQ(data.companion_read, c.companion_read);
    EXPECT_TRUE(c.marker_set.matches(data.marker_set)) << shown(data.marker_set);
    EXPECT_EQ(data.listed, c.listed);
    EXPECT_EQ(data.marker_set_ended, c.marker_set_ended);
    EXPECT_TRUE(c.after_markers.matches(data.after_markers)) << shown(data.after_markers);

    ASSERT_EQ(data.problems.size(), c.problems.size());
    for (size_t i = 0; i < c.problems.size(); ++i) {
        const Problem &got = data.problems[i];
        const Problem &want = c.problems[i];
        SCOPED_TRACE("problem " + std::to_string(i));
        EXPECT_EQ(got.file, want.file);
        EXPECT_EQ(got.what, want.what);
        EXPECT_EQ(got.row, want.row);
        EXPECT_EQ(got.column, want.column);
        // The kind of file, without its permissions.
        const unsigned long long count =
            got.what == What::NOT_REGULAR ? got.count & S_IFMT : got.count;
        EXPECT_EQ(count, want.count);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LevelReaderTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) {
                             return std::string(info.param.name);
                         });

// The budget itself holds: reading the same 1.5 GiB whole, as a reader without limits would,
// fails under it. Without this, a budget that limited nothing would let every huge case pass.
TEST(AddressSpaceBudget, RefusesWhatAReaderWithoutLimitsWouldTake)
{
    test::AddressSpaceBudget budget(READ_BUDGET);
    if (!budget.active()) {
        GTEST_SKIP() << "the address space is not limited under AddressSanitizer";
    }
    EXPECT_THROW(std::string(static_cast<size_t>(HUGE_FILE), '\0'), std::bad_alloc);
}

}  // namespace
