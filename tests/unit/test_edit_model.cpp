// The editing model without a window: painting, growing the rows, the one start, adding and
// removing columns, and taking all of it back and doing it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/level_edit.h"
#include "edit/problems.h"
#include "tests/support/support.h"

namespace {

using Rows = std::vector<std::string>;

using test::count_of;
using test::rows_of;

class EditModel : public testing::Test {
protected:
    // Opens a level of the given rows at the bottom of air, with its companion.
    void open(const Rows &bottom, const std::string &markers = "S|\n")
    {
        test::write_level("level.lvl", test::rows_at_bottom(bottom), "");
        test::write_file("level.inf", markers);
        edit.open("level.lvl");
    }

    test::TempDir dir;
    LevelEdit edit;
};

TEST_F(EditModel, AMissingFileStartsTheNewLevel)
{
    edit.open("new.lvl");
    ASSERT_EQ(edit.width(), 100u);
    for (int r = 0; r < MAP_ROWS; ++r) {
        const char expected = r == 13 ? 'T' : r == 14 ? 'L' : 'A';
        EXPECT_EQ(edit.row(r), std::string(100, expected)) << "row " << r;
    }
    EXPECT_FALSE(edit.modified());
    ASSERT_EQ(edit.notes().size(), 1u);
    EXPECT_NE(edit.notes()[0].find("new level"), std::string::npos) << edit.notes()[0];
}

TEST_F(EditModel, ADragIsOneStepThatUndoTakesBackWholeAndRedoMakesAgain)
{
    open({"AAAAAAAAAA", "LLLLLLLLLL"});
    const Rows opened = rows_of(edit);

    edit.begin_stroke();
    for (size_t c = 2; c < 6; ++c) {
        edit.paint(13, c, 'T');
    }
    edit.paint(13, 3, 'T');  // the drag comes back over a cell it painted
    edit.end_stroke();
    edit.begin_stroke();
    edit.paint(12, 4, 'B');
    edit.end_stroke();
    const Rows painted = rows_of(edit);
    EXPECT_EQ(painted[13], "AATTTTAAAA");
    EXPECT_EQ(painted[12], "AAAABAAAAA");
    EXPECT_TRUE(edit.modified());

    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.row(12), opened[12]);
    EXPECT_EQ(edit.row(13), "AATTTTAAAA");
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(rows_of(edit), opened);
    EXPECT_FALSE(edit.modified());
    EXPECT_FALSE(edit.undo());

    ASSERT_TRUE(edit.redo());
    ASSERT_TRUE(edit.redo());
    EXPECT_EQ(rows_of(edit), painted);
    EXPECT_FALSE(edit.redo());

    // A new change after an undo drops what could have been redone.
    ASSERT_TRUE(edit.undo());
    edit.paint(0, 0, 'E');
    EXPECT_FALSE(edit.can_redo());
    EXPECT_EQ(edit.row(12), opened[12]);
}

TEST_F(EditModel, PaintingPastTheEndGrowsTheShorterRowsWithAir)
{
    // Rows of unequal length: the long row 13 and the short row 14 stay as they are until a
    // cell past an end is painted.
    open({"AAAAAAAAAA", "LLLLL"});
    const Rows opened = rows_of(edit);

    edit.begin_stroke();
    edit.paint(14, 7, 'W');
    edit.end_stroke();
    EXPECT_EQ(edit.row(14), "LLLLLAAW");
    EXPECT_EQ(edit.row(13), "AAAAAAAAAA");
    EXPECT_EQ(edit.row(0), "AAAAAAAAAA");

    edit.begin_stroke();
    edit.paint(0, 12, 'E');
    edit.end_stroke();
    EXPECT_EQ(edit.row(0), "AAAAAAAAAAAAE");
    EXPECT_EQ(edit.row(13), "AAAAAAAAAAAAA");
    EXPECT_EQ(edit.row(14), "LLLLLAAWAAAAA");
    EXPECT_EQ(edit.width(), 13u);

    edit.undo();
    edit.undo();
    EXPECT_EQ(rows_of(edit), opened);
}

TEST_F(EditModel, PaintingAStartMovesTheOneStart)
{
    // A hand-made file may hold several starts; the first one painted leaves only itself.
    open({"SAAAASAAAA", "LLLLLLLLLL"});
    edit.begin_stroke();
    edit.paint(10, 3, 'S');
    edit.end_stroke();
    EXPECT_EQ(count_of(edit, 'S'), 1);
    EXPECT_EQ(edit.row(10)[3], 'S');
    EXPECT_EQ(edit.row(13), "AAAAAAAAAA");

    // A drag with the start moves it along: only its last cell keeps it.
    edit.begin_stroke();
    for (size_t c = 0; c < 10; ++c) {
        edit.paint(12, c, 'S');
    }
    edit.end_stroke();
    EXPECT_EQ(count_of(edit, 'S'), 1);
    EXPECT_EQ(edit.row(12)[9], 'S');
    int r = -1;
    size_t c = 0;
    ASSERT_TRUE(edit.find_start(r, c));
    EXPECT_EQ(r, 12);
    EXPECT_EQ(c, 9u);

    // Undo puts back the start before the drag, then both starts of the file.
    edit.undo();
    EXPECT_EQ(count_of(edit, 'S'), 1);
    EXPECT_EQ(edit.row(10)[3], 'S');
    edit.undo();
    EXPECT_EQ(edit.row(13), "SAAAASAAAA");
    EXPECT_EQ(count_of(edit, 'S'), 2);

    // After the undo the start is looked for again, not remembered.
    edit.begin_stroke();
    edit.paint(11, 1, 'S');
    edit.end_stroke();
    EXPECT_EQ(count_of(edit, 'S'), 1);
    EXPECT_EQ(edit.row(11)[1], 'S');
}

TEST_F(EditModel, ColumnsAreAddedAndRemovedAtTheEndOfEveryRow)
{
    open({"AAAS", "LL"});
    edit.add_column();
    EXPECT_EQ(edit.row(13), "AAASA");
    EXPECT_EQ(edit.row(14), "LLA");
    EXPECT_EQ(edit.row(0), "AAAAA");
    edit.remove_column();
    edit.remove_column();
    EXPECT_EQ(edit.row(13), "AAA");
    EXPECT_EQ(edit.row(14), "L");
    EXPECT_EQ(count_of(edit, 'S'), 0);

    // The start that went with the column comes back with it.
    edit.undo();
    EXPECT_EQ(edit.row(13), "AAAS");
    EXPECT_EQ(edit.row(14), "LL");
    edit.undo();
    edit.undo();
    EXPECT_EQ(edit.row(13), "AAAS");
    EXPECT_EQ(edit.row(14), "LL");
    EXPECT_FALSE(edit.modified());

    // Empty rows stay empty.
    test::write_file("empty.lvl", std::string(15, '|'));
    edit.open("empty.lvl");
    edit.remove_column();
    EXPECT_FALSE(edit.can_undo());
    EXPECT_EQ(edit.width(), 0u);
}

TEST_F(EditModel, TheHistoryHoldsTheCellsChangedNotTheLevel)
{
    // The same stroke on a narrow and on a wide level takes the same room.
    for (size_t width : {size_t(100), size_t(65536)}) {
        test::write_level("wide.lvl", Rows(MAP_ROWS, std::string(width, 'A')), "");
        edit.open("wide.lvl");
        edit.begin_stroke();
        for (size_t c = 0; c < 50; ++c) {
            for (int r = 0; r < 10; ++r) {
                edit.paint(r, c, 'L');
            }
        }
        edit.end_stroke();
        EXPECT_EQ(edit.history_changes(), 500u) << width << " columns";
        edit.undo();
        EXPECT_EQ(edit.history_changes(), 500u) << width << " columns";
        EXPECT_EQ(count_of(edit, 'L'), 0);
    }
}

// The marker set goes with the level as the game would read it: a marker painted is listed in
// the same step, and undo takes both back; one that the companion missed at opening stays
// unlisted, and reported, until a save lists it.
TEST_F(EditModel, TheMarkerSetListsWhatIsPaintedAndReportsWhatTheCompanionMissed)
{
    open({"SAAAAAAAAE", "LLLLLLLLLL"});
    EXPECT_EQ(edit.marker_set(), "S");
    edit.begin_stroke();
    edit.paint(12, 3, '1');
    edit.paint(12, 4, '1');
    edit.paint(12, 5, 'B');
    edit.end_stroke();
    EXPECT_EQ(edit.marker_set(), "S1B");
    EXPECT_TRUE(find_problems(edit).empty());
    edit.undo();
    EXPECT_EQ(edit.marker_set(), "S");
    edit.redo();
    EXPECT_EQ(edit.marker_set(), "S1B");

    // A bouncer in the map that the companion does not list: the game draws no bouncer there.
    open({"SAA1AAAAAE", "LLLLLLLLLL"});
    EXPECT_EQ(edit.marker_set(), "S");
    const std::vector<FoundProblem> problems = find_problems(edit);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].text.find("marker '1' is not listed"), std::string::npos)
        << problems[0].text;
    EXPECT_TRUE(problems[0].has_cell);
    EXPECT_EQ(problems[0].column, 3u);
    EXPECT_EQ(problems[0].row, 13);
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;
    EXPECT_EQ(edit.marker_set(), "S1");
    EXPECT_TRUE(find_problems(edit).empty());
}

}  // namespace
