// What every shipped level keeps to, those in media/ and those the shipped campaigns bring in
// campaigns/NAME/: no two are near copies of each other, every row runs on well past the exit,
// and every shipped campaign passes the checks the launcher runs before play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/play_checks.h"
#include "core/level_order.h"
#include "edit/level_file.h"
#include "tests/support/support.h"

namespace {

const std::string SOURCE_DIR = PEELRUN_SOURCE_DIR;

using Rows = std::vector<std::string>;

// Two levels are near copies when, laid over each other with their starts in the same cell, at
// least this share of the cells they are compared on is equal (see share_of_equal_cells). The
// shipped levels, designed one by one, share at most about 40 %; a level copied and then changed
// in ten of its hundred-odd columns still shares about 90 %.
const double NEAR_COPY_SHARE = 0.6;

// A level's rows as the game reads them, named by its path from the repository.
struct ShippedLevel {
    std::string name;
    Rows rows;
};

Rows rows_of_file(const std::string &path)
{
    LevelFile file;
    read_level_file(path, file);
    return Rows(std::begin(file.rows), std::end(file.rows));
}

std::vector<std::string> level_files_in(const std::string &dir)
{
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".lvl") {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The levels in media/, then those of each shipped campaign.
std::vector<ShippedLevel> shipped_levels()
{
    std::vector<ShippedLevel> levels;
    for (const std::string &file : level_files_in(SOURCE_DIR + "/media")) {
        levels.push_back({"media/" + file, rows_of_file(SOURCE_DIR + "/media/" + file)});
    }
    for (const Campaign &campaign : campaigns_in(SOURCE_DIR + "/campaigns", true)) {
        for (const std::string &file : level_files_in(campaign.dir)) {
            const std::string name = "campaigns/" + campaign.name + "/" + file;
            levels.push_back({name, rows_of_file(campaign.dir + "/" + file)});
        }
    }
    return levels;
}

struct Cell {
    int column = -1;
    int row = -1;
};

Cell first_cell_of(const Rows &rows, char code)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string::size_type c = rows[r].find(code);
        if (c != std::string::npos) {
            return {static_cast<int>(c), static_cast<int>(r)};
        }
    }
    return {};
}

bool in_map(const Rows &rows, int column, int row)
{
    return row >= 0 && row < static_cast<int>(rows.size()) && column >= 0 &&
           column < static_cast<int>(rows[row].size());
}

// The share of equal cells of two levels laid over each other with their starts in the same
// cell. Only cells that lie in both maps are compared, and of those none that is air in both or
// ground in both: those two make up most of any level, so that any two levels would look alike.
double share_of_equal_cells(const Rows &a, const Rows &b)
{
    const Cell start_a = first_cell_of(a, TILE_START);
    const Cell start_b = first_cell_of(b, TILE_START);
    const int shift_column = start_b.column - start_a.column;
    const int shift_row = start_b.row - start_a.row;
    int compared = 0;
    int equal = 0;
    for (int row = 0; row < static_cast<int>(a.size()); ++row) {
        for (int column = 0; column < static_cast<int>(a[row].size()); ++column) {
            if (!in_map(b, column + shift_column, row + shift_row)) {
                continue;
            }
            const char here = a[row][column];
            const char there = b[row + shift_row][column + shift_column];
            if (here == there && (here == TILE_AIR || here == TILE_GROUND)) {
                continue;
            }
            ++compared;
            equal += here == there ? 1 : 0;
        }
    }
    return compared == 0 ? 1.0 : static_cast<double>(equal) / compared;
}

// A stretch of columns made plain: air above the ground's top at row 11, ground below.
Rows with_plain_columns(Rows rows, int first, int count)
{
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = first; column < first + count; ++column) {
            rows[row][column] = row < 11 ? TILE_AIR : row == 11 ? TILE_GROUND_TOP : TILE_GROUND;
        }
    }
    return rows;
}

}  // namespace

// The measure itself, on the cases it is there for: a shipped level changed in a stretch of its
// columns, or moved to the right by columns put before it, is still a near copy; two levels with
// only their plain ground in common are not.
TEST(NearCopies, ACopyWithAStretchChangedOrMovedIsOneAndTwoOtherLevelsAreNot)
{
    const Rows original = rows_of_file(SOURCE_DIR + "/" + LEVEL_FILES[1]);
    ASSERT_GT(original[0].size(), 60u);

    EXPECT_GE(share_of_equal_cells(original, with_plain_columns(original, 40, 10)),
              NEAR_COPY_SHARE);
    Rows moved;
    for (const std::string &row : original) {
        moved.push_back(std::string(7, row.front()) + row);
    }
    EXPECT_DOUBLE_EQ(share_of_equal_cells(original, moved), 1.0);

    const Rows bottom = {"TTTTTTTTTTTTTTTTTTTT", "LLLLLLLLLLLLLLLLLLLL", "LLLLLLLLLLLLLLLLLLLL",
                         "LLLLLLLLLLLLLLLLLLLL"};
    Rows hills = test::rows_at_bottom(bottom);
    Rows pond = hills;
    hills[10] = "AASAATTAAAABAATTTAEA";
    hills[9] = "AAAAAAAAAAAAAAATAAAA";
    pond[10] = "ASAAAAAAAAAAAAAAAEAA";
    pond[11] = "TTTTAAVVVVVVAATTTTTT";
    pond[12] = "LLLLAAWWWWWWAALLLLLL";
    EXPECT_LT(share_of_equal_cells(hills, pond), NEAR_COPY_SHARE);
}

TEST(ShippedLevels, NoTwoAreNearCopies)
{
    const std::vector<ShippedLevel> levels = shipped_levels();
    ASSERT_GE(levels.size(), static_cast<size_t>(LEVEL_COUNT));
    for (size_t i = 0; i < levels.size(); ++i) {
        for (size_t j = i + 1; j < levels.size(); ++j) {
            const double share = share_of_equal_cells(levels[i].rows, levels[j].rows);
            EXPECT_LT(share, NEAR_COPY_SHARE)
                << levels[i].name << " and " << levels[j].name
                << " are near copies: " << static_cast<int>(share * 100)
                << " % of the cells compared are equal";
        }
    }
}

// The view shows ten columns ahead of the player: rows that ended nearer the exit would show
// black there.
TEST(ShippedLevels, EveryRowRunsAtLeastSixteenColumnsPastTheExit)
{
    for (const ShippedLevel &level : shipped_levels()) {
        const Cell exit = first_cell_of(level.rows, TILE_EXIT);
        ASSERT_GE(exit.column, 0) << level.name << " has no exit";
        for (size_t row = 0; row < level.rows.size(); ++row) {
            EXPECT_GE(static_cast<int>(level.rows[row].size()), exit.column + 1 + 16)
                << level.name << " row " << row;
        }
    }
}

TEST(ShippedCampaigns, PassTheChecksBeforePlay)
{
    for (const Campaign &campaign : campaigns_in(SOURCE_DIR + "/campaigns", true)) {
        EXPECT_EQ(check_campaign(campaign.dir), std::vector<std::string>{}) << campaign.name;
    }
}
