// The region tools of the editing model: a rectangle filled with a brush, copied, cut to air
// and pasted, each one step of the history that undo takes back and redo makes again exactly,
// with the rules every change keeps (one start, rows grown past their end).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/level_edit.h"
#include "tests/support/support.h"

namespace {

using Rows = std::vector<std::string>;

// The fixture's bottom rows: a short row of ground over the start's row and the ground. Every
// row above is eight cells of air.
const Rows BOTTOM = {"LLLL", "ASAAAAAA", "LLLLLLLL"};

class EditRegions : public testing::Test {
protected:
    // The three rows of BOTTOM replace the last three of air, so the short row is row 12 and the
    // start is at row 13, column 1. Opening the level here gives each test an empty history.
    EditRegions()
    {
        Rows rows(MAP_ROWS, std::string(8, 'A'));
        for (size_t k = 0; k < BOTTOM.size(); ++k) {
            rows[MAP_ROWS - BOTTOM.size() + k] = BOTTOM[k];
        }
        test::write_level("level.lvl", rows, "S");
        edit.open("level.lvl");
    }

    // Rows 12 to 14, where the cases change things.
    Rows bottom() const { return {edit.row(12), edit.row(13), edit.row(14)}; }

    test::TempDir dir;
    LevelEdit edit;
};

// One use of a tool on the fixture's level and what it must leave. The change is a function so
// that fills, cuts and pastes, with their different arguments, share one table.
struct RegionCase {
    const char *what;
    std::function<void(LevelEdit &)> change;
    Rows bottom;       // rows 12 to 14 afterwards
    size_t top_width;  // the length of row 0 afterwards: 8 unless the level grew
};

// The corners may be given in any order: rect(14, 2, 13, 0) covers the same cells as rect(13, 0,
// 14, 2).
CellRect rect(int top, size_t left, int bottom, size_t right)
{
    return CellRect::between(top, left, bottom, right);
}

// What grows depends on the level's width of 8. A fill to column 5 of row 12 lengthens only that
// row, to 6 cells, while one to column 9 of row 13 pads every row to 10. The start is never filled
// over a rectangle: dragged from (12, 0) to (14, 2) it goes to (14, 2), and its old cell turns to
// air. In the pasted start the block is "AS", so pasting at column 5 puts the start in column 6.
const RegionCase REGION_CASES[] = {
    {"a fill",
     [](LevelEdit &e) { e.fill(13, 2, 14, 4, 'W'); },
     {"LLLL", "ASWWWAAA", "LLWWWLLL"},
     8},
    {"a fill dragged up and to the left",
     [](LevelEdit &e) { e.fill(14, 4, 13, 2, 'W'); },
     {"LLLL", "ASWWWAAA", "LLWWWLLL"},
     8},
    {"a fill past the end of a short row grows that row alone",
     [](LevelEdit &e) { e.fill(12, 3, 12, 5, 'T'); },
     {"LLLTTT", "ASAAAAAA", "LLLLLLLL"},
     8},
    {"a fill past the right end grows every row",
     [](LevelEdit &e) { e.fill(13, 7, 13, 9, 'L'); },
     {"LLLLAAAAAA", "ASAAAAALLL", "LLLLLLLLAA"},
     10},
    {"a fill with the start moves it to the corner where the drag ended",
     [](LevelEdit &e) { e.fill(12, 0, 14, 2, 'S'); },
     {"LLLL", "AAAAAAAA", "LLSLLLLL"},
     8},
    {"a fill with air takes the start too",
     [](LevelEdit &e) { e.fill(13, 0, 14, 1, 'A'); },
     {"LLLL", "AAAAAAAA", "AALLLLLL"},
     8},
    {"a cut", [](LevelEdit &e) { e.cut(rect(13, 0, 14, 2)); }, {"LLLL", "AAAAAAAA", "AAALLLLL"}, 8},
    {"a cut past the end of a row does not grow it",
     [](LevelEdit &e) { e.cut(rect(12, 2, 12, 9)); },
     {"LLAA", "ASAAAAAA", "LLLLLLLL"},
     8},
    {"a paste",
     [](LevelEdit &e) {
         e.paste({{"WV", "LT"}}, 13, 3);
     },
     {"LLLL", "ASAWVAAA", "LLLLTLLL"},
     8},
    {"a paste past the right end grows every row",
     [](LevelEdit &e) { e.paste({{"EE"}}, 13, 7); },
     {"LLLLAAAAA", "ASAAAAAEE", "LLLLLLLLA"},
     9},
    {"a paste past the bottom row leaves out what falls outside the map",
     [](LevelEdit &e) {
         e.paste({{"WW", "TT"}}, 14, 0);
     },
     {"LLLL", "ASAAAAAA", "WWLLLLLL"},
     8},
    {"a pasted start moves the start",
     [](LevelEdit &e) { e.paste(e.copy(rect(13, 0, 13, 1)), 14, 5); },
     {"LLLL", "AAAAAAAA", "LLLLLASL"},
     8},
    {"a copy pasted back where it was changes nothing",
     [](LevelEdit &e) { e.paste(e.copy(rect(13, 0, 14, 7)), 13, 0); },
     {"LLLL", "ASAAAAAA", "LLLLLLLL"},
     8},
    {"a copy pasted back over a short row gives that row air up to the block's end",
     [](LevelEdit &e) { e.paste(e.copy(rect(12, 0, 14, 7)), 12, 0); },
     {"LLLLAAAA", "ASAAAAAA", "LLLLLLLL"},
     8},
};

TEST_F(EditRegions, EachToolChangesItsCellsInOneStepThatUndoAndRedoRestoreExactly)
{
    const Rows opened = test::rows_of(edit);
    for (const RegionCase &c : REGION_CASES) {
        SCOPED_TRACE(c.what);
        // Opening again drops the changes and the history of the case before, so that can_undo
        // speaks of this case alone.
        edit.open("level.lvl");
        c.change(edit);
        EXPECT_EQ(bottom(), c.bottom);
        EXPECT_EQ(edit.row(0).size(), c.top_width);
        // At most one rather than exactly one, because a cut or a fill with air may take the start
        // away.
        EXPECT_LE(test::count_of(edit, 'S'), 1);
        const Rows changed = test::rows_of(edit);

        // A change of nothing is no step at all.
        if (changed == opened) {
            // The copy pasted back where it was comes here. The one pasted over the short row does
            // not: it lengthens "LLLL" to eight cells, and a longer row counts as a change even
            // when only air is added.
            EXPECT_FALSE(edit.can_undo());
            continue;
        }
        EXPECT_TRUE(edit.modified());
        ASSERT_TRUE(edit.undo());
        EXPECT_EQ(test::rows_of(edit), opened);
        // One undo must empty the history, however many cells the tool changed or rows it grew,
        // and being back at the opened rows the level no longer counts as modified.
        EXPECT_FALSE(edit.can_undo());
        EXPECT_FALSE(edit.modified());
        ASSERT_TRUE(edit.redo());
        EXPECT_EQ(test::rows_of(edit), changed);
        EXPECT_FALSE(edit.can_redo());
    }
}

TEST_F(EditRegions, ACopyHoldsTheRectangleWithAirPastTheEndOfARow)
{
    // Row 12 is four cells long, so its columns 2 to 5 copy as "LL" and two cells of air. The
    // columns past 7 in row 14 are filled up in the same way, and the block's width counts that
    // air.
    const struct {
        CellRect rect;
        Rows cells;
    } copies[] = {
        {rect(13, 0, 14, 2), {"ASA", "LLL"}},
        {rect(14, 2, 13, 0), {"ASA", "LLL"}},
        {rect(12, 2, 13, 5), {"LLAA", "AAAA"}},
        {rect(14, 7, 14, 9), {"LAA"}},
        {rect(5, 3, 5, 3), {"A"}},
    };
    for (const auto &copy : copies) {
        const CellBlock block = edit.copy(copy.rect);
        EXPECT_EQ(block.rows, copy.cells);
        EXPECT_EQ(block.width(), copy.cells[0].size());
    }
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditRegions, ACutKeepsWhatItTookForAPasteElsewhere)
{
    const CellRect taken = rect(13, 0, 14, 2);
    // The copy has to come before the cut, which turns these cells to air.
    const CellBlock block = edit.copy(taken);
    edit.cut(taken);
    // The block is "ASA" over "LLL". Its start lands at row 11, column 5, and its ground goes on
    // from the end of "LLLL", making row 12 seven cells long.
    edit.paste(block, 11, 4);
    EXPECT_EQ(edit.row(11), "AAAAASAA");
    EXPECT_EQ(edit.row(12), "LLLLLLL");
    EXPECT_EQ(edit.row(13), "AAAAAAAA");
    EXPECT_EQ(edit.row(14), "AAALLLLL");
    int r = -1;
    size_t c = 0;
    ASSERT_TRUE(edit.find_start(r, c));
    EXPECT_EQ(r, 11);
    EXPECT_EQ(c, 5u);

    // Two steps: the paste goes first, then the cut.
    ASSERT_TRUE(edit.undo());
    // The pasted start is gone again, but row 13 is still cut, so for now the level has no start.
    EXPECT_EQ(edit.row(11), "AAAAAAAA");
    EXPECT_EQ(edit.row(13), "AAAAAAAA");
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.row(13), "ASAAAAAA");
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditRegions, AToolUsedDuringADragEndsTheDragsStepFirst)
{
    // The drag is broken into three steps: the paint in row 0, the fill, and the paint in row 2,
    // which gets a step of its own without a new begin_stroke.
    edit.begin_stroke();
    edit.paint(0, 0, 'L');
    edit.fill(1, 0, 1, 3, 'T');
    edit.paint(2, 0, 'L');
    edit.end_stroke();
    EXPECT_EQ(edit.row(1), "TTTTAAAA");
    ASSERT_TRUE(edit.undo());
    // The first undo takes back just the paint made after the fill, and the filled cells stay.
    EXPECT_EQ(edit.row(2), "AAAAAAAA");
    EXPECT_EQ(edit.row(1), "TTTTAAAA");
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(edit.row(1), "AAAAAAAA");
    // The paint from before the fill outlasts the second undo, which shows that the fill did not
    // join its step.
    EXPECT_EQ(edit.row(0), "LAAAAAAA");
}

}  // namespace
