// The level checks on levels in memory, as the editor holds them, and on files: each problem's
// text and the cell it concerns, one report for a missing companion or a short file, every enemy
// kind taken as a marker, paths that are no regular file, and rows past the loader's limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "actors/enemy_kinds.h"
#include "analysis/level_check.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using level_check::Companion;
using level_check::Problem;

// The line lvlcheck prints for the problem.
std::string line(const Problem &problem, const std::string &path = "t.lvl")
{
    return level_check::text(problem, path);
}

std::vector<std::string> level_rows(const std::vector<std::string> &bottom)
{
    return test::rows_at_bottom(bottom);
}

std::vector<std::string> without_last(std::vector<std::string> rows)
{
    rows.pop_back();
    return rows;
}

Companion listing(const std::string &markers)
{
    Companion companion;
    companion.readable = true;
    companion.marker_set = markers;
    return companion;
}

struct Expected {
    std::string text;
    int column;
    int row;
};

struct MemoryCase {
    const char *name;
    std::vector<std::string> rows;
    Companion companion;
    std::vector<Expected> problems;
};

void PrintTo(const MemoryCase &c, std::ostream *out)
{
    *out << c.name;
}

class LevelInMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(LevelInMemory, GetsEachProblemWithItsCell)
{
    const MemoryCase &c = GetParam();
    const std::vector<Problem> problems = level_check::check("t.lvl", c.rows, c.companion);
    ASSERT_EQ(problems.size(), c.problems.size());
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(line(problems[i]), c.problems[i].text);
        EXPECT_EQ(problems[i].map_column(), c.problems[i].column) << line(problems[i]);
        EXPECT_EQ(problems[i].map_row(), c.problems[i].row) << line(problems[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, LevelInMemory,
    testing::Values(
        MemoryCase{"clean", level_rows({"AS1BAE", "TTTTTT"}), listing("S1B"), {}},
        MemoryCase{"unlisted_marker",
                   level_rows({"AS1BAE", "TTTTTT"}),
                   listing("SB"),
                   {{"t.lvl:14:3: marker '1' is not listed in t.inf", 2, 13}}},
        // Without a companion no marker is listed: that is said once, not for every marker.
        MemoryCase{
            "no_companion",
            level_rows({"AS1BAE", "TTTTTT"}),
            Companion(),
            {{"t.inf: cannot read the companion file that lists the markers of t.lvl", -1, -1}}},
        MemoryCase{
            "no_tile_image",
            level_rows({"ASQ\nAE", "TTTTTT"}),
            listing("S"),
            {{"t.lvl:14:3: 'Q' has no tile image and would stay in the map", 2, 13},
             {"t.lvl:14:4: a line break has no tile image and would stay in the map", 3, 13}}},
        MemoryCase{"marker_set_wrongs",
                   level_rows({"ASAAAE", "TTTTTT"}),
                   listing("SAX\nV"),
                   {{"t.inf:1:2: 'A' in the marker set: the loader would find the air it leaves "
                     "behind again, for ever",
                     -1, -1},
                    {"t.inf:1:3: 'X' in the marker set is no marker; every 'X' of the map would "
                     "turn into air",
                     -1, -1},
                    {"t.inf:2:1: 'V' in the marker set is no marker; every 'V' of the map would "
                     "turn into air",
                     -1, -1}}},
        MemoryCase{"marker_set_not_ended",
                   level_rows({"ASAAAE", "TTTTTT"}),
                   Companion{true, "S\n", false},
                   {{"t.inf:2:1: the marker set is not ended by '|'", -1, -1}}},
        MemoryCase{"two_starts_and_a_listed_exit",
                   level_rows({"ASAASE", "TTTTTT"}),
                   listing("SE"),
                   {{"t.inf:1:2: 'E' in the marker set is no marker; every 'E' of the map would "
                     "turn into air",
                     -1, -1},
                    {"t.lvl:14:5: a second start 'S'; the first is at 14:2", 4, 13},
                    {"t.lvl: no exit 'E' in the map", -1, -1}}},
        MemoryCase{"no_start",
                   level_rows({"AAAAAE", "TTTTTT"}),
                   listing("S"),
                   {{"t.lvl: no start 'S' in the map", -1, -1}}},
        MemoryCase{"uneven_rows",
                   level_rows({"ASAAAE", "TTTT"}),
                   listing("S"),
                   {{"t.lvl:15:1: the row is 4 cells wide, most rows are 6", -1, 14}}},
        // Told once, without a line for each missing row.
        MemoryCase{"too_few_rows",
                   without_last(level_rows({"ASAAAE", "TTTTTT"})),
                   listing("S"),
                   {{"t.lvl: the level has 14 rows; a level has 15", -1, -1}}},
        // One more bouncer than the loader makes: the place is the first one it leaves out.
        MemoryCase{"more_actors_than_the_loader_makes",
                   level_rows({"AS" + std::string(MAX_LEVEL_ACTORS + 1, '1') + "E",
                               std::string(MAX_LEVEL_ACTORS + 4, 'T')}),
                   listing("S1"),
                   {{"t.lvl:14:" + std::to_string(MAX_LEVEL_ACTORS + 3) + ": the map holds " +
                         std::to_string(MAX_LEVEL_ACTORS + 1) +
                         " enemies and bananas; the game makes the first " +
                         std::to_string(MAX_LEVEL_ACTORS) +
                         ", and from this cell on each marker only leaves its tile",
                     static_cast<int>(MAX_LEVEL_ACTORS + 2), 13}}}),
    [](const testing::TestParamInfo<MemoryCase> &info) { return std::string(info.param.name); });

// The markers are the start, the banana and every registered enemy kind: a new kind needs no
// change to the checks.
TEST(LevelCheckMarkers, EveryEnemyKindIsAMarker)
{
    for (size_t k = 0; k < ENEMY_KIND_COUNT; ++k) {
        const char marker = ENEMY_KINDS[k].marker;
        std::string bottom = "ASAAAE";
        bottom[2] = marker;
        const std::vector<std::string> rows = level_rows({bottom, "TTTTTT"});

        EXPECT_TRUE(level_check::check("t.lvl", rows, listing(std::string("S") + marker)).empty())
            << marker;
        const std::vector<Problem> unlisted = level_check::check("t.lvl", rows, listing("S"));
        ASSERT_EQ(unlisted.size(), 1u) << marker;
        EXPECT_EQ(line(unlisted[0]),
                  std::string("t.lvl:14:3: marker '") + marker + "' is not listed in t.inf");
    }
}

TEST(LevelCheckFile, AgreesWithTheCheckOfTheSameLevelInMemory)
{
    test::TempDir dir;
    const std::vector<std::string> rows = level_rows({"AS1Q2E", "TTTLLL"});
    test::write_level("t.lvl", rows, "S1B");
    const std::vector<Problem> on_disk = level_check::check_file("t.lvl");
    const std::vector<Problem> in_memory = level_check::check("t.lvl", rows, listing("S1B"));
    ASSERT_EQ(on_disk.size(), 2u);
    ASSERT_EQ(on_disk.size(), in_memory.size());
    for (size_t i = 0; i < on_disk.size(); ++i) {
        EXPECT_EQ(line(on_disk[i]), line(in_memory[i]));
        EXPECT_EQ(on_disk[i].map_column(), in_memory[i].map_column());
        EXPECT_EQ(on_disk[i].map_row(), in_memory[i].map_row());
    }
}

// A directory reads as nothing and a FIFO nobody writes to would block: neither is read.
TEST(LevelCheckFile, ThatIsNoRegularFileCannotBeRead)
{
    test::TempDir dir;
    std::filesystem::create_directory("folder.lvl");
    ASSERT_EQ(mkfifo("pipe.lvl", 0600), 0);
    for (const std::string path : {"folder.lvl", "pipe.lvl", "/dev/null", "missing.lvl"}) {
        const std::vector<Problem> problems = level_check::check_file(path);
        ASSERT_EQ(problems.size(), 1u) << path;
        EXPECT_EQ(line(problems[0], path), path + ": cannot read the file");
    }
}

TEST(LevelCheckFile, ACompanionThatIsNoRegularFileCannotBeRead)
{
    test::TempDir dir;
    test::write_level("t.lvl", level_rows({"ASAAAE", "TTTTTT"}), "S");
    std::filesystem::remove("t.inf");
    ASSERT_EQ(mkfifo("t.inf", 0600), 0);
    const std::vector<Problem> problems = level_check::check_file("t.lvl");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(line(problems[0]),
              "t.inf: cannot read the companion file that lists the markers of t.lvl");
}

TEST(LevelCheckFile, EndingEarlyIsReportedOnceWithoutTheShortRowsWidth)
{
    test::TempDir dir;
    test::write_file("t.inf", "S|");
    std::string text;
    for (int r = 0; r < 13; ++r) {
        text += "ASAAAE|";
    }
    test::write_file("t.lvl", text + "AS");
    const std::vector<Problem> problems = level_check::check_file("t.lvl");
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(line(problems[0]),
              "t.lvl:14:3: the file ends after 13 rows ended by '|'; a level has 15");
    for (const Problem &problem : problems) {
        EXPECT_EQ(line(problem).find("cells wide"), std::string::npos) << line(problem);
    }
}

// The loader keeps MAX_ROW_CELLS cells of a row; the check says so at the first dropped cell,
// and looks no further than the loader does.
TEST(LevelCheckFile, CellsPastTheLoadersLimitAreReportedAsDropped)
{
    test::TempDir dir;
    const size_t limit = level_check::MAX_ROW_CELLS;
    std::vector<std::string> rows = level_rows({"ASAAAE", "TTTTTT"});
    rows[3] = std::string(limit, 'A') + "QQ";
    test::write_level("t.lvl", rows, "S");

    const std::vector<Problem> problems = level_check::check_file("t.lvl");
    ASSERT_EQ(problems.size(), 2u);
    const std::string length = std::to_string(limit + 2);
    EXPECT_EQ(line(problems[0]), "t.lvl:4:" + std::to_string(limit + 1) + ": the row is " + length +
                                     " cells long; the loader keeps " + std::to_string(limit) +
                                     " and drops the rest");
    EXPECT_EQ(problems[0].map_column(), static_cast<int>(limit));
    EXPECT_EQ(problems[0].map_row(), 3);
    EXPECT_EQ(line(problems[1]),
              "t.lvl:4:1: the row is " + std::to_string(limit) + " cells wide, most rows are 6");
    EXPECT_EQ(line(level_check::check("t.lvl", rows, listing("S"))[0]), line(problems[0]));

    // The limit is the loader's own.
    Level level;
    level.load_level("t.lvl");
    EXPECT_EQ(level.rows[3].size(), limit);
}

// A level of junk is not listed cell by cell: the first thousand problems, then how many more.
TEST(LevelCheckJunk, ListsAThousandProblemsAndCountsTheRest)
{
    std::vector<std::string> rows = level_rows({"ASAAAE", "TTTTTT"});
    rows[0] = std::string(2500, 'Q');
    const std::vector<Problem> problems = level_check::check("t.lvl", rows, listing("S"));
    ASSERT_EQ(problems.size(), 1001u);
    EXPECT_EQ(line(problems[999]), "t.lvl:1:1000: 'Q' has no tile image and would stay in the map");
    // 1500 cells more, and the first row's width.
    EXPECT_EQ(line(problems[1000]), "t.lvl: 1501 more problems are not listed");
}

// A marker set longer than the reader keeps is said to be so first, before the problems of its
// characters can fill the list; its end, which the reader did not keep, is not looked for.
TEST(LevelCheckCompanion, LongerThanTheReaderKeepsIsReportedFirst)
{
    test::TempDir dir;
    test::write_level("t.lvl", level_rows({"ASAAAE", "TTTTTT"}), "S");
    test::write_file("t.inf", "S" + std::string(2 * level_reader::MAX_KEPT_BYTES, 'Q'));
    const std::vector<Problem> problems = level_check::check_file("t.lvl");
    ASSERT_EQ(problems.size(), 1001u);
    EXPECT_EQ(line(problems[0]),
              "t.inf: the marker set is " + std::to_string(2 * level_reader::MAX_KEPT_BYTES + 1) +
                  " bytes long; only its first " + std::to_string(level_reader::MAX_KEPT_BYTES) +
                  " are checked, and kept by the editor");
    EXPECT_EQ(line(problems[1]),
              "t.inf:1:2: 'Q' in the marker set is no marker; every 'Q' of the map would turn "
              "into air");
    EXPECT_EQ(line(problems[1000]),
              "t.lvl: " + std::to_string(level_reader::MAX_KEPT_BYTES - 1000) +
                  " more problems are not listed");
}

TEST(LevelCheckCompanion, IsNamedByThePathsLastThreeCharacters)
{
    EXPECT_EQ(level_check::companion_path("media/grass01.lvl"), "media/grass01.inf");
    EXPECT_EQ(level_check::companion_path("abc"), "inf");
    EXPECT_EQ(level_check::companion_path("ab"), "");
}

}  // namespace
