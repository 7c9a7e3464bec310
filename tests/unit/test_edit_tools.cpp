// The editor's tools beyond the brush, driven by its keys and mouse without a window: rectangles
// painted with Shift, selected with Ctrl, copied, cut and pasted at the pointer; levels opened,
// started and saved under typed paths, with the question before unsaved changes are dropped.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edit/editor.h"
#include "edit/level_edit.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// The middle pixel of a map column, true only while the view is at scroll 0: tiles are 32 pixels
// wide, so column 2 gives 2 * 32 + 16 = 80. Aiming at the middle keeps a click clear of the cell's
// borders.
int cell_x(long column)
{
    return static_cast<int>(column) * 32 + 16;
}

// No offset is added because the map starts at the window's top: row 14, the last, gives 464.
int cell_y(int row)
{
    return row * 32 + 16;
}

// The member dir is constructed before the constructor's body runs, so the media are written into
// the temporary directory and not wherever the tests were started.
struct MediaDir {
    MediaDir() { test::write_test_media(); }
    test::TempDir dir;
};

// Member order matters here. Members are constructed in the order they are declared, so dir has
// the media in place before the Level is made, and editor, built on edit and media, is destroyed
// before both.
class EditorTools : public testing::Test {
protected:
    EditorTools()
        : media(std::make_unique<Level>()),
          buffer(create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT))
    {
    }
    ~EditorTools() override { destroy_bitmap(buffer); }

    // The level is loaded before the Editor is built on it. The path need not exist: the tests
    // open names that were never written and get rows of air above a row of 'T' and a row of 'L'.
    // A second call replaces the Editor, so nothing held in the old one carries over.
    void open(const std::string &path)
    {
        edit.open(path);
        editor = std::make_unique<Editor>(edit, *media);
    }

    // Works one whole drag, with a stop halfway. The shift flags go in with the press alone, so it
    // is the press that decides between painting, filling and selecting; the corners may come in
    // any order.
    void drag(Editor::Button button, int x0, int y0, int x1, int y1, int shifts)
    {
        editor->mouse_move(x0, y0);
        editor->mouse_down(button, x0, y0, shifts);
        editor->mouse_move((x0 + x1) / 2, (y0 + y1) / 2);
        editor->mouse_move(x1, y1);
        editor->mouse_up(button, x1, y1);
    }

    // The pointer is moved first, so the editor already has it on the cell when the button goes
    // down.
    void click(Editor::Button button, int x, int y)
    {
        editor->mouse_move(x, y);
        editor->mouse_down(button, x, y, 0);
        editor->mouse_up(button, x, y);
    }

    // Types text into a prompt, one key a character.
    void type(const std::string &text)
    {
        for (char c : text) {
            editor->key(0, 0, c);
        }
    }

    // Opens the Save As prompt, replaces what it holds with path and presses Enter.
    Command save_as(const std::string &path)
    {
        editor->key(KEY_S, KB_CTRL_FLAG | KB_SHIFT_FLAG);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
        // used in a function that returns one.
        EXPECT_NE(editor->prompt(), nullptr);
        // Character 21 is the control code of Ctrl+U, which empties the line. Without it the path
        // would be added to the text already there.
        editor->key(KEY_U, KB_CTRL_FLAG, 21);
        type(path);
        return editor->key(KEY_ENTER, 0, 13);
    }

    // Enter may open the level, leave the question about unsaved changes waiting, or refuse the
    // path and keep the prompt up. The caller deals with whichever follows.
    Command open_typed(const std::string &path)
    {
        editor->key(KEY_O, KB_CTRL_FLAG);
        EXPECT_NE(editor->prompt(), nullptr);
        editor->key(KEY_U, KB_CTRL_FLAG, 21);
        type(path);
        return editor->key(KEY_ENTER, 0, 13);
    }

    MediaDir dir;
    std::unique_ptr<Level> media;
    BITMAP *buffer;
    LevelEdit edit;
    std::unique_ptr<Editor> editor;
};

// ---------------------------------------------------------------- rectangles

TEST_F(EditorTools, ShiftAndADragPaintARectangleShownWhileDragged)
{
    open("new.lvl");
    editor->key(KEY_W, 0);
    editor->mouse_move(cell_x(2), cell_y(5));
    editor->mouse_down(Editor::LEFT, cell_x(2), cell_y(5), KB_SHIFT_FLAG);
    editor->mouse_move(cell_x(5), cell_y(7));
    editor->draw(buffer);
    // Nothing is painted until the button goes up; the rectangle's outline shows where.
    EXPECT_FALSE(edit.modified());
    EXPECT_TRUE(test::pixel_is(buffer, 2 * 32, 5 * 32, {255, 255, 0}));
    // Both corner cells belong to the rectangle: columns 2 to 5 and rows 5 to 7 end at pixel 6 *
    // 32 - 1 = 191 across and 8 * 32 - 1 = 255 down.
    EXPECT_TRUE(test::pixel_is(buffer, 6 * 32 - 1, 8 * 32 - 1, {255, 255, 0}));
    editor->mouse_up(Editor::LEFT, cell_x(5), cell_y(7));
    // Rows 4 and 8 are read too, to show that the fill did not spill over its edges.
    for (int r = 4; r <= 8; ++r) {
        const std::string expected = r >= 5 && r <= 7 ? "AAWWWWAA" : "AAAAAAAA";
        EXPECT_EQ(edit.row(r).substr(0, 8), expected) << "row " << r;
    }

    // The right button fills with air; a corner dragged below the map stops at its last row.
    drag(Editor::RIGHT, cell_x(3), cell_y(12), cell_x(4), 590, KB_SHIFT_FLAG);
    EXPECT_EQ(edit.row(12).substr(0, 6), "AAAAAA");
    EXPECT_EQ(edit.row(13).substr(0, 6), "TTTAAT");
    EXPECT_EQ(edit.row(14).substr(0, 6), "LLLAAL");

    // Each rectangle is one step.
    editor->key(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(edit.row(14).substr(0, 6), "LLLLLL");
    EXPECT_EQ(edit.row(6).substr(0, 8), "AAWWWWAA");
    editor->key(KEY_Z, KB_CTRL_FLAG);
    // Undoing every step brings back the unmodified state, not only the old cells.
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditorTools, CtrlAndADragSelectCtrlCCopiesAndCtrlVPastesWhereTheNextClickIs)
{
    open("new.lvl");
    editor->key(KEY_S, 0);
    click(Editor::LEFT, cell_x(1), cell_y(12));
    editor->key(KEY_E, 0);
    click(Editor::LEFT, cell_x(2), cell_y(12));
    // The start and the exit are already placed, so later comparisons with this snapshot cover the
    // paste alone.
    const Rows before = test::rows_of(edit);

    // Nothing to copy or paste yet.
    editor->key(KEY_C, KB_CTRL_FLAG);
    EXPECT_NE(editor->message().find("nothing selected"), std::string::npos);
    editor->key(KEY_V, KB_CTRL_FLAG);
    EXPECT_FALSE(editor->regions().pasting());

    // Dragged from the bottom right to the top left, this still selects columns 0 to 2 of rows 12
    // to 14: "ASE", "TTT" and "LLL".
    drag(Editor::LEFT, cell_x(2), cell_y(14), cell_x(0), cell_y(12), KB_CTRL_FLAG);
    EXPECT_TRUE(editor->regions().has_selection());
    EXPECT_EQ(test::rows_of(edit), before);
    editor->key(KEY_C, KB_CTRL_FLAG);
    editor->key(KEY_V, KB_CTRL_FLAG);
    ASSERT_TRUE(editor->regions().pasting());

    // The block's outline follows the pointer, its top left at the pointer's cell.
    editor->mouse_move(cell_x(10), cell_y(4));
    editor->draw(buffer);
    EXPECT_TRUE(test::pixel_is(buffer, 10 * 32, 4 * 32, {0, 255, 255}));
    EXPECT_TRUE(test::pixel_is(buffer, 13 * 32 - 1, 7 * 32 - 1, {0, 255, 255}));
    editor->mouse_move(cell_x(20), cell_y(1));
    editor->draw(buffer);
    // The outline must leave no trace at its former place once the map is drawn again.
    EXPECT_FALSE(test::pixel_is(buffer, 10 * 32, 4 * 32, {0, 255, 255}));
    EXPECT_EQ(test::rows_of(edit), before);

    click(Editor::LEFT, cell_x(20), cell_y(1));
    EXPECT_FALSE(editor->regions().pasting());
    EXPECT_EQ(edit.row(1).substr(20, 3), "ASE");
    EXPECT_EQ(edit.row(2).substr(20, 3), "TTT");
    EXPECT_EQ(edit.row(3).substr(20, 3), "LLL");
    // The pasted start is the level's one start.
    EXPECT_EQ(test::count_of(edit, 'S'), 1);
    // The old start at column 1 turned to air, while the exit stayed: unlike the start, it may
    // appear more than once.
    EXPECT_EQ(edit.row(12).substr(0, 3), "AAE");
    // One undo takes back both the pasted block and the removal of the old start.
    editor->key(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(test::rows_of(edit), before);

    // Escape or the right button puts the block away without pasting.
    for (bool by_escape : {true, false}) {
        // No new copy is made in either round: the block outlives both a paste and being put away.
        editor->key(KEY_V, KB_CTRL_FLAG);
        if (by_escape) {
            editor->key(KEY_ESC, 0);
        } else {
            click(Editor::RIGHT, cell_x(5), cell_y(5));
        }
        EXPECT_FALSE(editor->regions().pasting());
        EXPECT_EQ(test::rows_of(edit), before);
    }
}

TEST_F(EditorTools, CtrlXCutsTheSelectionToAirAndTheCopyOutlivesTheLevel)
{
    open("new.lvl");
    drag(Editor::LEFT, cell_x(4), cell_y(13), cell_x(6), cell_y(14), KB_CTRL_FLAG);
    editor->key(KEY_X, KB_CTRL_FLAG);
    // Reading from column 3 takes in one untouched cell on each side of the cut.
    EXPECT_EQ(edit.row(13).substr(3, 5), "TAAAT");
    EXPECT_EQ(edit.row(14).substr(3, 5), "LAAAL");
    // A plain click drops the selection: Ctrl+X has nothing more to cut.
    click(Editor::LEFT, cell_x(10), cell_y(2));
    editor->key(KEY_X, KB_CTRL_FLAG);
    EXPECT_NE(editor->message().find("nothing selected"), std::string::npos);

    std::string error;
    // Saved first, so that opening the next level raises no question about unsaved changes.
    ASSERT_TRUE(edit.save(error)) << error;
    open_typed("other.lvl");
    ASSERT_EQ(edit.path(), "other.lvl");
    editor->key(KEY_V, KB_CTRL_FLAG);
    click(Editor::LEFT, cell_x(0), cell_y(0));
    // The block holds the cells as they were before the cut, 'T' over 'L', and not the air that
    // replaced them.
    EXPECT_EQ(edit.row(0).substr(0, 4), "TTTA");
    EXPECT_EQ(edit.row(1).substr(0, 4), "LLLA");
}

// ---------------------------------------------------------------- files

TEST_F(EditorTools, SaveAsWritesTheTypedNameAndGoesOnWithThatFile)
{
    test::write_level("first.lvl", test::rows_at_bottom({"ASAAE", "LLLLL"}), "S");
    const std::string first = test::read_file("first.lvl");
    open("first.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(12));
    EXPECT_EQ(save_as("second"), Command::NONE);  // the name gets .lvl
    EXPECT_EQ(edit.path(), "second.lvl");
    EXPECT_FALSE(edit.modified());
    EXPECT_EQ(test::read_file("first.lvl"), first);
    EXPECT_EQ(test::read_file("second.inf"), test::read_file("first.inf"));

    // Ctrl+S now saves the new file.
    click(Editor::LEFT, cell_x(3), cell_y(12));
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_EQ(test::read_file("first.lvl"), first);
    Level level;
    level.load_level("second.lvl");
    // Column 2 was painted before Save As and column 3 after it, so "AATTA" shows that both edits
    // reached the new file.
    EXPECT_EQ(level.rows[12].substr(0, 5), "AATTA");
}

TEST_F(EditorTools, SaveAsOverAnotherFileAsksFirst)
{
    // These bytes only serve to show whether the file was written over.
    test::write_file("taken.lvl", "kept");
    open("mine.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(2));
    save_as("taken.lvl");
    // The same flag covers the question about replacing a file, though its name speaks of
    // quitting.
    EXPECT_TRUE(editor->asking_to_quit());
    editor->key(KEY_N, 0);
    EXPECT_EQ(test::read_file("taken.lvl"), "kept");
    EXPECT_EQ(edit.path(), "mine.lvl");
    EXPECT_TRUE(edit.modified());

    save_as("taken.lvl");
    editor->key(KEY_Y, 0);
    EXPECT_EQ(edit.path(), "taken.lvl");
    EXPECT_FALSE(edit.modified());
    EXPECT_NE(test::read_file("taken.lvl"), "kept");
}

TEST_F(EditorTools, ASaveThatFailedCanBeMadeElsewhereWithTheWorkKept)
{
    fs::create_directory("gone");
    open("gone/level.lvl");
    click(Editor::LEFT, cell_x(4), cell_y(3));
    // fs::remove throws on a directory that is not empty, so this also relies on nothing having
    // been written there before the save.
    fs::remove("gone");
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_NE(editor->message().find("Ctrl+Shift+S saves it elsewhere"), std::string::npos)
        << editor->message();
    EXPECT_TRUE(edit.modified());
    // Too long for one line, the message goes on in the line below it.
    editor->draw(buffer);
    const test::Rgb bad = {255, 80, 80};
    // Only the text before the system's own reason is compared.
    EXPECT_TRUE(test::shows_text(buffer, 8, 558, bad, "cannot save gone/level.lvl: "));
    EXPECT_TRUE(test::shows_text(buffer, 8, 570, bad, "Ctrl+Shift+S saves it elsewhere"));

    // A prompt cancelled with Escape saves nothing.
    editor->key(KEY_S, KB_CTRL_FLAG | KB_SHIFT_FLAG);
    editor->key(KEY_ESC, 0, 27);
    EXPECT_EQ(editor->prompt(), nullptr);
    EXPECT_TRUE(edit.modified());

    save_as("here.lvl");
    EXPECT_FALSE(edit.modified());
    Level level;
    level.load_level("here.lvl");
    EXPECT_EQ(level.rows[3][4], 'T');
}

TEST_F(EditorTools, OpeningAnotherLevelWithUnsavedChangesAsks)
{
    test::write_level("other.lvl", test::rows_at_bottom({"ASAAE", "WWWWW"}), "S");
    open("mine.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(2));
    // Scrolls away from the start, so that the later check for scroll 0 proves something.
    editor->key(KEY_END, 0);

    // Escape goes back to the level as it was.
    open_typed("other.lvl");
    EXPECT_TRUE(editor->asking_to_quit());
    editor->key(KEY_ESC, 0);
    EXPECT_EQ(edit.path(), "mine.lvl");
    EXPECT_TRUE(edit.modified());

    // Y saves, then opens; the view starts at column 0.
    open_typed("other.lvl");
    editor->key(KEY_Y, 0);
    EXPECT_EQ(edit.path(), "other.lvl");
    EXPECT_EQ(edit.row(14), "WWWWW");
    EXPECT_EQ(editor->scroll(), 0u);
    // The file did not exist before, so its presence shows that Y saved it.
    EXPECT_TRUE(fs::exists("mine.lvl"));

    // N opens without saving.
    click(Editor::LEFT, cell_x(0), cell_y(0));
    open_typed("mine.lvl");
    editor->key(KEY_N, 0);
    EXPECT_EQ(edit.path(), "mine.lvl");
    // The click put a 'T' in the first cell of the level in memory; the file still begins with
    // air.
    EXPECT_EQ(test::read_file("other.lvl").substr(0, 6), "AAAAA|");
}

TEST_F(EditorTools, ANewLevelAsksForItsNameWhenSaved)
{
    open("mine.lvl");
    EXPECT_EQ(editor->key(KEY_N, KB_CTRL_FLAG), Command::NONE);
    EXPECT_EQ(edit.path(), "");
    EXPECT_EQ(edit.width(), 100u);
    click(Editor::LEFT, cell_x(1), cell_y(1));

    // Quitting asks; Y wants a name first, and quits once the level is saved under it.
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::NONE);
    ASSERT_NE(editor->prompt(), nullptr);
    type("fresh.lvl");
    // The wish to quit outlasts the prompt: Y alone returned NONE, and QUIT comes only with the
    // save.
    EXPECT_EQ(editor->key(KEY_ENTER, 0, 13), Command::QUIT);
    Level level;
    level.load_level("fresh.lvl");
    EXPECT_EQ(level.rows[1][1], 'T');
    EXPECT_FALSE(fs::exists("mine.lvl"));
}

TEST_F(EditorTools, APathThatCannotBeOpenedIsRefusedAndTheLevelHereKept)
{
    fs::create_directory("folder.lvl");
    // Opening a FIFO to read blocks until someone writes to it, so the editor has to refuse it by
    // its file type or this test would hang.
    ASSERT_EQ(mkfifo("fifo.lvl", 0600), 0);
    fs::create_symlink("nowhere.lvl", "dangling.lvl");
    open("mine.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(2));
    const struct {
        const char *path;
        const char *why;
    } refused[] = {
        {"folder.lvl", "is a directory"},
        {"notes.inf", "its own companion"},
        {"", "type the name of a level file"},
        {"folder.lvl/", "type the name of a level file"},
        {"fifo.lvl", "cannot read fifo.lvl: not a regular file"},
        {"dangling.lvl", "cannot read dangling.lvl"},
    };
    for (const auto &r : refused) {
        open_typed(r.path);
        EXPECT_NE(editor->prompt(), nullptr) << r.path;
        EXPECT_NE(editor->message().find(r.why), std::string::npos)
            << r.path << ": " << editor->message();
        // Closes the prompt that the refusal left up, so the next path starts from the map again.
        editor->key(KEY_ESC, 0, 27);
        EXPECT_EQ(edit.path(), "mine.lvl");
        EXPECT_TRUE(edit.modified()) << "the level here was dropped for " << r.path;
    }
}

// ---------------------------------------------------------------- the panel and F1

TEST_F(EditorTools, TheFileLineNamesTheColumnsInViewUpToTheLast)
{
    const struct {
        size_t width;
        int end_key;
        const char *line;
    } cases[] = {
        {72, KEY_HOME, "level.lvl   columns 0-24"},
        {72, KEY_END, "level.lvl   columns 48-71"},
        {10, KEY_END, "level.lvl   columns 0-9"},
    };
    // The view holds 25 columns, as in 0-24. From column 48 it would reach 72, but the last column
    // is 71, so the line stops there; likewise a map of 10 columns ends at 9.
    for (const auto &c : cases) {
        test::write_level("level.lvl", Rows(MAP_ROWS, std::string(c.width, 'A')), "");
        open("level.lvl");
        editor->key(c.end_key, 0);
        editor->draw(buffer);
        EXPECT_TRUE(test::shows_text(buffer, 8, 534, {255, 255, 255}, c.line)) << c.line;
    }
}

TEST_F(EditorTools, F1ListsTheKeysUntilTheNextKey)
{
    open("new.lvl");
    editor->key(KEY_F1, 0);
    EXPECT_TRUE(editor->showing_keys());
    editor->draw(buffer);
    EXPECT_TRUE(
        test::shows_text(buffer, 40, 22, {255, 255, 0}, "The editor's keys (any key goes back)"));
    // The key that takes the list away does nothing else.
    editor->key(KEY_W, 0);
    EXPECT_FALSE(editor->showing_keys());
    // W would otherwise have chosen the 'W' brush, as it does in the rectangle test.
    EXPECT_EQ(editor->brush(), 'T');
}

}  // namespace
