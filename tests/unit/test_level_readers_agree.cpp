// The game's loader, the level checks and the editor read the same files alike: on a handful of
// level files, odd ones among them, the loader from the file and the loader from the rows and
// marker set the editor read give the same level; the checks of the file and of the editor's
// rows find the same problems in the map and the marker set; and the cells the checks say stay
// in the map are exactly the cells the loader leaves without a tile.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/enemy_kinds.h"
#include "analysis/level_check.h"
#include "edit/level_file.h"
#include "media/media_table.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using level_check::What;

struct Fixture {
    const char *name;
    std::string level;
    const char *companion;  // nullptr: there is none
};

void PrintTo(const Fixture &f, std::ostream *out)
{
    *out << f.name;
}

std::string rows_text(const std::vector<std::string> &rows)
{
    std::string text;
    for (const std::string &row : rows) {
        text += row + "|";
    }
    return text;
}

const Fixture FIXTURES[] = {
    {"plain", rows_text(test::rows_at_bottom({"AS1B2A3E4V", "LLLLLLLLWW"})) + "\n", "SB1234|\n"},
    // Without a companion no marker is placed: they all stay in the map.
    {"no_companion", rows_text(test::rows_at_bottom({"AS1BAE", "LLLLLL"})), nullptr},
    // A marker set without '|' holds the companion's final line break, so a line break in the
    // map is a marker too.
    {"unended_marker_set", rows_text(test::rows_at_bottom({"AS1\nAE", "LLLLLL"})), "S1\n"},
    {"short_file", rows_text(test::rows_at_bottom({"AS1BAE", "LLLLLL"})).substr(0, 96), "SB1|"},
    // Rows broken over lines as a text editor would: the line breaks are cells of the rows.
    {"line_breaks_in_rows",
     [] {
         std::string text;
         for (const std::string &row : test::rows_at_bottom({"AS1BAE", "LLLLLL"})) {
             text += row + "|\r\n";
         }
         return text;
     }(),
     "SB1|"},
    // A fish leaves water, which the marker set lists too: it is found again and made air.
    {"listed_water", rows_text(test::rows_at_bottom({"AS4VVE", "LLWWWL"})), "S4V|"},
    {"unlisted_and_strangers", rows_text(test::rows_at_bottom({"AS2Q1E", "LLLLLL"})) + "junk",
     "SX1|notes"},
};

bool has_tile(char code)
{
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind == MediaKind::TILE && file.code == code) {
            return true;
        }
    }
    return false;
}

struct Placed {
    char what;
    int x;
    int y;
    bool operator==(const Placed &other) const
    {
        return what == other.what && x == other.x && y == other.y;
    }
};

std::ostream &operator<<(std::ostream &out, const Placed &p)
{
    return out << p.what << "(" << p.x << "," << p.y << ")";
}

// What a load made: the enemies, by kind, then the bananas, then both players' positions.
std::vector<Placed> placed(const Level &level)
{
    std::vector<Placed> things;
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        things.push_back({kind_of(*enemy).marker, enemy->get_x(), enemy->get_y()});
    }
    for (const Banana &banana : level.bananas) {
        things.push_back({IMG_BANANA, banana.get_x(), banana.get_y()});
    }
    for (const Player &player : level.players) {
        things.push_back({IMG_PLAYER, player.get_x(), player.get_y()});
    }
    return things;
}

// The problems that concern the map's cells and the marker set: those that do not depend on how
// the rows were ended in the file.
std::vector<std::string> map_and_marker_problems(const std::vector<level_check::Problem> &found,
                                                 const std::string &path)
{
    std::vector<std::string> lines;
    for (const level_check::Problem &problem : found) {
        switch (problem.what) {
        case What::ENDS_EARLY:
        case What::MORE_ROWS_FOLLOW:
        case What::MORE_TEXT_FOLLOWS:
        case What::ROW_COUNT:
        case What::UNEVEN_ROW:
            break;
        default:
            lines.push_back(level_check::text(problem, path));
        }
    }
    return lines;
}

using Cells = std::set<std::pair<long long, long long>>;

class ReadersAgree : public testing::TestWithParam<Fixture> {
protected:
    test::TempDir dir;
};

TEST_P(ReadersAgree, OnRowsMarkersAndProblems)
{
    const Fixture &f = GetParam();
    test::write_file("t.lvl", f.level);
    if (f.companion) {
        test::write_file("t.inf", f.companion);
    }

    LevelFile file;
    read_level_file("t.lvl", file);
    const std::vector<std::string> edited(file.rows, file.rows + MAP_ROWS);

    Level from_file;
    from_file.load_level("t.lvl");
    Level from_rows;
    from_rows.load_rows(edited, file.marker_set);
    for (int r = 0; r < MAP_ROWS; ++r) {
        EXPECT_EQ(from_file.rows[r], from_rows.rows[r]) << "row " << r;
    }
    EXPECT_EQ(placed(from_file), placed(from_rows));

    const level_check::Companion companion{f.companion != nullptr, file.marker_set,
                                           !file.after_markers.empty()};
    const std::vector<level_check::Problem> of_file = level_check::check_file("t.lvl");
    const std::vector<level_check::Problem> of_rows =
        level_check::check("t.lvl", edited, companion);
    EXPECT_EQ(map_and_marker_problems(of_file, "t.lvl"), map_and_marker_problems(of_rows, "t.lvl"));

    // What the checks say stays in the map is what the loader leaves without a tile; without a
    // companion the markers are not told one by one.
    Cells stay_said;
    for (const level_check::Problem &problem : of_file) {
        if (problem.what == What::NO_TILE_IMAGE || problem.what == What::UNLISTED_MARKER) {
            stay_said.insert({problem.map_row(), problem.map_column()});
        }
    }
    Cells stay_loaded;
    for (int r = 0; r < MAP_ROWS; ++r) {
        for (size_t c = 0; c < from_file.rows[r].size(); ++c) {
            const char cell = from_file.rows[r][c];
            const bool marker = cell == TILE_START || cell == IMG_BANANA || find_enemy_kind(cell);
            if (!has_tile(cell) && (f.companion || !marker)) {
                stay_loaded.insert({r, static_cast<long long>(c)});
            }
        }
    }
    EXPECT_EQ(stay_said, stay_loaded);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadersAgree, testing::ValuesIn(FIXTURES),
                         [](const testing::TestParamInfo<Fixture> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
