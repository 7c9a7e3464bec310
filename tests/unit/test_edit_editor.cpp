// The editor's keys and mouse without a window: brushes, painting by clicks and drags, picking,
// scrolling, the checks' problems, the question before quitting, and the finishability search.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/recording.h"
#include "analysis/slack.h"
#include "edit/editor.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "edit/palette.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

using Rows = std::vector<std::string>;

// The centre of a cell on the screen, with the map scrolled to column 0.
int cell_x(int column)
{
    return column * 32 + 16;
}

int cell_y(int row)
{
    return row * 32 + 16;
}

struct MediaDir {
    MediaDir() { test::write_test_media(); }
    test::TempDir dir;
};

class EditorTest : public testing::Test {
protected:
    EditorTest() : media(std::make_unique<Level>()) {}

    void open(const std::string &path)
    {
        edit.open(path);
        editor = std::make_unique<Editor>(edit, *media);
    }

    void click(Editor::Button button, int x, int y, int shifts = 0)
    {
        editor->mouse_move(x, y);
        editor->mouse_down(button, x, y, shifts);
        editor->mouse_up(button, x, y);
    }

    MediaDir dir;
    std::unique_ptr<Level> media;
    LevelEdit edit;
    std::unique_ptr<Editor> editor;
};

TEST_F(EditorTest, OpensAtColumnZeroWithGroundTop)
{
    open("new.lvl");
    EXPECT_EQ(editor->scroll(), 0u);
    EXPECT_EQ(editor->brush(), 'T');
    EXPECT_FALSE(editor->grid());
    EXPECT_NE(editor->message().find("new level"), std::string::npos) << editor->message();
}

TEST_F(EditorTest, EveryTileAndMarkerHasABrushAndAKey)
{
    for (char code : std::string("TLWVAEMSB1234")) {
        const Brush *brush = find_brush(code);
        ASSERT_NE(brush, nullptr) << code;
        EXPECT_EQ(brush_for_key(brush->scancode), brush) << code;
    }
    for (char marker : marker_codes()) {
        EXPECT_NE(find_brush(marker), nullptr) << marker;
    }
    open("new.lvl");
    const struct {
        int scancode;
        char code;
    } keys[] = {{KEY_1, '1'}, {KEY_4, '4'}, {KEY_B, 'B'}, {KEY_S, 'S'}, {KEY_E, 'E'}, {KEY_M, 'M'},
                {KEY_L, 'L'}, {KEY_W, 'W'}, {KEY_V, 'V'}, {KEY_A, 'A'}, {KEY_T, 'T'}};
    for (const auto &k : keys) {
        editor->key(k.scancode, 0);
        EXPECT_EQ(editor->brush(), k.code);
    }
    // A click on the palette picks its brush too: the fifth box is air.
    editor->mouse_down(Editor::LEFT, 8 + 4 * 46 + 10, 490, 0);
    EXPECT_EQ(editor->brush(), 'A');
}

TEST_F(EditorTest, ClicksAndDragsPaintTheCellsUnderThePointer)
{
    open("new.lvl");
    editor->key(KEY_L, 0);
    click(Editor::LEFT, cell_x(3), cell_y(5));
    EXPECT_EQ(edit.row(5)[3], 'L');

    // A quick drag from column 2 to column 9 of row 7 in one move paints every cell between.
    editor->mouse_move(cell_x(2), cell_y(7));
    editor->mouse_down(Editor::LEFT, cell_x(2), cell_y(7), 0);
    editor->mouse_move(cell_x(9), cell_y(7));
    editor->mouse_up(Editor::LEFT, cell_x(9), cell_y(7));
    EXPECT_EQ(edit.row(7), std::string(2, 'A') + std::string(8, 'L') + std::string(90, 'A'));
    // A diagonal drag leaves no gap either.
    editor->mouse_down(Editor::LEFT, cell_x(0), cell_y(0), 0);
    editor->mouse_move(cell_x(4), cell_y(4));
    editor->mouse_up(Editor::LEFT, cell_x(4), cell_y(4));
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(edit.row(i)[i], 'L') << i;
    }

    // The right button paints air; the whole drag is taken back by one undo.
    editor->mouse_down(Editor::RIGHT, cell_x(2), cell_y(7), 0);
    editor->mouse_move(cell_x(5), cell_y(7));
    editor->mouse_up(Editor::RIGHT, cell_x(5), cell_y(7));
    EXPECT_EQ(edit.row(7).substr(0, 10), "AAAAAALLLL");
    editor->key(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(edit.row(7).substr(0, 10), "AALLLLLLLL");
    editor->key(KEY_Y, KB_CTRL_FLAG);
    EXPECT_EQ(edit.row(7).substr(0, 10), "AAAAAALLLL");

    // Below the map nothing is painted, and a drag that leaves the map and comes back paints
    // no line across what lies between.
    const std::string ground = edit.row(14);
    click(Editor::LEFT, cell_x(3), 570);
    editor->mouse_down(Editor::LEFT, cell_x(10), cell_y(11), 0);
    editor->mouse_move(cell_x(14), 570);
    editor->mouse_move(cell_x(20), cell_y(11));
    editor->mouse_up(Editor::LEFT, cell_x(20), cell_y(11));
    EXPECT_EQ(edit.row(14), ground);
    EXPECT_EQ(edit.row(11).substr(10, 11), "LAAAAAAAAAL");
}

TEST_F(EditorTest, TheMiddleButtonOrAltWithTheLeftPicksACellsCode)
{
    open("new.lvl");
    click(Editor::MIDDLE, cell_x(5), cell_y(14));
    EXPECT_EQ(editor->brush(), 'L');
    click(Editor::LEFT, cell_x(5), cell_y(13), KB_ALT_FLAG);
    EXPECT_EQ(editor->brush(), 'T');
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditorTest, ScrollingStaysWithinTheLevelAndOneColumnPastIt)
{
    open("new.lvl");  // 100 columns: the last view starts at column 76
    const struct {
        int scancode;
        size_t scroll;
    } steps[] = {
        {KEY_LEFT, 0}, {KEY_RIGHT, 1}, {KEY_PGDN, 26},  {KEY_PGUP, 1},
        {KEY_PGUP, 0}, {KEY_END, 76},  {KEY_RIGHT, 76}, {KEY_HOME, 0},
    };
    for (const auto &step : steps) {
        editor->key(step.scancode, 0);
        EXPECT_EQ(editor->scroll(), step.scroll) << "after key " << step.scancode;
    }
    editor->wheel(-3);
    EXPECT_EQ(editor->scroll(), 3u);
    editor->wheel(5);
    EXPECT_EQ(editor->scroll(), 0u);

    // Painting into the one column past the end makes the level wider, and lets the view go on.
    editor->key(KEY_END, 0);
    click(Editor::LEFT, cell_x(24), cell_y(3));
    EXPECT_EQ(edit.width(), 101u);
    EXPECT_EQ(edit.row(3)[100], 'T');
    editor->key(KEY_RIGHT, 0);
    EXPECT_EQ(editor->scroll(), 77u);
    // Ctrl+Left and Ctrl+Right take a column off every row and put one back.
    editor->key(KEY_LEFT, KB_CTRL_FLAG);
    EXPECT_EQ(edit.width(), 100u);
    EXPECT_EQ(editor->scroll(), 76u);
    editor->key(KEY_RIGHT, KB_CTRL_FLAG);
    EXPECT_EQ(edit.row(3).size(), 101u);
    EXPECT_EQ(edit.row(3)[100], 'A');
}

TEST_F(EditorTest, TheChecksFollowEveryChangeAndF3GoesToEachProblem)
{
    open("new.lvl");
    // A new level has neither start nor exit: two problems without a cell.
    ASSERT_EQ(editor->problems().size(), 2u);
    editor->key(KEY_S, 0);
    click(Editor::LEFT, cell_x(1), cell_y(12));
    editor->key(KEY_E, 0);
    click(Editor::LEFT, cell_x(10), cell_y(12));
    EXPECT_TRUE(editor->problems().empty());

    // A character no brush paints, far to the right, and a row made shorter than the others.
    std::string level;
    for (int r = 0; r < MAP_ROWS; ++r) {
        std::string row(100, r == 14 ? 'L' : 'A');
        if (r == 12) {
            row[1] = 'S';
            row[70] = 'E';
            row[90] = 'Z';
        }
        level += (r == 5 ? row.substr(0, 60) : row) + "|";
    }
    test::write_file("odd.lvl", level);
    test::write_file("odd.inf", "S|");
    open("odd.lvl");
    const std::vector<FoundProblem> &problems = editor->problems();
    ASSERT_EQ(problems.size(), 2u);
    std::vector<std::pair<size_t, int>> cells;
    for (const FoundProblem &problem : problems) {
        ASSERT_TRUE(problem.has_cell) << problem.text;
        cells.push_back({problem.column, problem.row});
    }
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::make_pair(size_t(90), 12)), cells.end());
    // The short row's problem is at its end, where it wants painting.
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::make_pair(size_t(60), 5)), cells.end());

    std::vector<size_t> scrolls;
    for (int i = 0; i < 3; ++i) {
        editor->key(KEY_F3, 0);
        scrolls.push_back(editor->scroll());
    }
    // Each jump brings its cell into view, and the third goes round to the first again.
    for (size_t i = 0; i < 3; ++i) {
        const size_t column = cells[i % 2].first;
        EXPECT_LE(scrolls[i], column);
        EXPECT_LT(column, scrolls[i] + Editor::VIEW_COLUMNS);
    }
}

TEST_F(EditorTest, QuittingWithUnsavedChangesAsksFirst)
{
    open("ask.lvl");
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::QUIT);  // nothing to lose

    open("ask.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(2));
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    EXPECT_TRUE(editor->asking_to_quit());
    // Other keys wait for an answer; Escape goes back to editing.
    EXPECT_EQ(editor->key(KEY_L, 0), Command::NONE);
    EXPECT_EQ(editor->brush(), 'T');
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    EXPECT_FALSE(editor->asking_to_quit());
    // The close button asks the same; N quits without saving.
    EXPECT_EQ(editor->close_requested(), Command::NONE);
    EXPECT_EQ(editor->key(KEY_N, 0), Command::QUIT);
    EXPECT_FALSE(std::filesystem::exists("ask.lvl"));

    // Y saves, then quits.
    editor->key(KEY_ESC, 0);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::QUIT);
    EXPECT_TRUE(std::filesystem::exists("ask.lvl"));
    EXPECT_TRUE(std::filesystem::exists("ask.inf"));
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditorTest, AnAnswerOfYThatCannotSaveStays)
{
    open("missing/dir/x.lvl");
    click(Editor::LEFT, cell_x(2), cell_y(2));
    editor->key(KEY_ESC, 0);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::NONE);
    EXPECT_NE(editor->message().find("No such file or directory"), std::string::npos)
        << editor->message();
    EXPECT_TRUE(edit.modified());
}

// White pixels, the colour of a run's path, in a row of cells from x0 to x1.
int white_pixels(BITMAP *buffer, int x0, int x1, int row)
{
    int count = 0;
    for (int y = row * 32; y < row * 32 + 32; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += test::same(test::pixel(buffer, x, y), {255, 255, 255}) ? 1 : 0;
        }
    }
    return count;
}

// Someone else rewrites the level while it is open; a moment later, so that its time differs.
void rewrite_behind_the_editor(const std::string &path)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    test::write_file(path, test::read_file(path) + "\n");
}

TEST_F(EditorTest, ASaveOverAFileChangedOnDiskAsksFirst)
{
    test::write_level("disk.lvl", test::rows_at_bottom({"SAAE", "LLLL"}), "S");
    open("disk.lvl");
    click(Editor::LEFT, cell_x(1), cell_y(12));
    rewrite_behind_the_editor("disk.lvl");
    const std::string theirs = test::read_file("disk.lvl");

    // N keeps their file, and the level here unsaved.
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_EQ(editor->question(), Editor::Question::OVERWRITE);
    EXPECT_EQ(editor->key(KEY_L, 0), Command::NONE);
    EXPECT_EQ(editor->brush(), 'T');
    editor->key(KEY_N, 0);
    EXPECT_EQ(editor->question(), Editor::Question::NONE);
    EXPECT_EQ(test::read_file("disk.lvl"), theirs);
    EXPECT_TRUE(edit.modified());
    // Y saves over it.
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::NONE);
    EXPECT_EQ(editor->question(), Editor::Question::NONE);
    EXPECT_FALSE(edit.modified());
    EXPECT_EQ(test::read_file("disk.lvl")[12 * 5 + 1], 'T');
    // Once the editor's own save is on disk, the next save asks nothing.
    click(Editor::LEFT, cell_x(2), cell_y(12));
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_EQ(editor->question(), Editor::Question::NONE);
    EXPECT_FALSE(edit.modified());

    // Y to the quit question asks too, and quits once it has saved.
    click(Editor::LEFT, cell_x(3), cell_y(11));
    rewrite_behind_the_editor("disk.lvl");
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::NONE);
    EXPECT_EQ(editor->question(), Editor::Question::OVERWRITE);
    EXPECT_EQ(editor->key(KEY_Y, 0), Command::QUIT);
    EXPECT_FALSE(edit.modified());
}

TEST_F(EditorTest, ARecoveryCopyIsOfferedWhenItsLevelOpens)
{
    test::write_level("lost.lvl", test::rows_at_bottom({"SAAE", "LLLL"}), "S");
    const auto keep_work = [&] {
        LevelEdit before;
        before.open("lost.lvl");
        before.paint(12, 2, 'B');
        std::string path, error;
        ASSERT_TRUE(before.write_recovery(path, error)) << error;
    };

    keep_work();
    open("lost.lvl");
    EXPECT_EQ(editor->question(), Editor::Question::RECOVER);
    // Nothing but an answer goes: not Escape, not a brush, not a click.
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    EXPECT_EQ(editor->key(KEY_L, 0), Command::NONE);
    click(Editor::LEFT, cell_x(1), cell_y(11));
    EXPECT_EQ(editor->question(), Editor::Question::RECOVER);
    EXPECT_FALSE(edit.modified());
    editor->key(KEY_R, 0);
    EXPECT_EQ(editor->question(), Editor::Question::NONE);
    EXPECT_EQ(edit.row(12)[2], 'B');
    EXPECT_EQ(edit.row(11)[1], 'A');
    EXPECT_TRUE(edit.modified());

    // D discards the copy and leaves the level as saved.
    keep_work();
    open("lost.lvl");
    editor->key(KEY_D, 0);
    EXPECT_EQ(editor->question(), Editor::Question::NONE);
    EXPECT_EQ(edit.row(12)[2], 'A');
    EXPECT_EQ(edit.recovery_found(), "");

    // The close button leaves it for the next time.
    keep_work();
    open("lost.lvl");
    EXPECT_EQ(editor->close_requested(), Command::QUIT);
    EXPECT_EQ(edit.recovery_found(), "lost.recover.lvl");
}

// Waits for the background search, drawing the screen meanwhile as the editor's loop does.
bool wait_for_search(Editor &editor, BITMAP *buffer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (editor.searching()) {
        editor.draw(buffer);
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    editor.poll();
    return true;
}

TEST_F(EditorTest, F7FindsARunSaysHowForgivingItIsAndCtrlRSavesIt)
{
    BITMAP *buffer = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    // A bouncer on the way: the run must time its jump.
    test::write_level("run.lvl", test::rows_at_bottom({"ASAAAA1AAAAAAE", "LLLLLLLLLLLLLL"}), "S1");
    open("run.lvl");
    editor->key(KEY_F7, 0);
    ASSERT_TRUE(wait_for_search(*editor, buffer));
    EXPECT_NE(editor->message().find("Ctrl+R saves it as run.rec"), std::string::npos)
        << editor->message();
    editor->draw(buffer);

    editor->key(KEY_R, KB_CTRL_FLAG);
    std::vector<recording::Stretch> stretches;
    std::string error;
    ASSERT_TRUE(recording::load("run.rec", stretches, error)) << error;
    Level level;
    level.load_level("run.lvl");
    const std::vector<int> statuses = test::run_frames(level, recording::frames_of(stretches));
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), LEVEL_COMPLETE);

    // The verdict gives the run's length and its slack as lvlsolve slack measures the saved run.
    level.load_level("run.lvl");
    const std::vector<solver::Slack> slack =
        slack::measure(level, stretches, slack::default_pauses());
    const std::string expected =
        "finishable: " + std::to_string(statuses.size()) + " frames; " + slack::sentence(slack);
    EXPECT_EQ(editor->verdict().text, expected);
    EXPECT_EQ(editor->verdict().tone, slack::too_tight(slack) ? Editor::BAD : Editor::GOOD);

    // Once the level changes, the verdict, the path and the message about the run are gone, and
    // the run is no longer the level's.
    editor->key(KEY_F7, 0);
    ASSERT_TRUE(wait_for_search(*editor, buffer));
    editor->draw(buffer);
    editor->mouse_move(cell_x(20), cell_y(2));
    editor->draw(buffer);
    EXPECT_GT(white_pixels(buffer, 0, 300, 13), 0) << "no path along the ground";
    click(Editor::LEFT, cell_x(1), cell_y(11));
    editor->poll();
    EXPECT_EQ(editor->verdict().text, "");
    EXPECT_EQ(editor->message(), "");
    editor->mouse_move(cell_x(20), cell_y(2));
    editor->draw(buffer);
    EXPECT_EQ(white_pixels(buffer, 0, 300, 13), 0) << "the path is still drawn";
    editor->key(KEY_R, KB_CTRL_FLAG);
    EXPECT_NE(editor->message().find("no run to save"), std::string::npos) << editor->message();
    // Undoing the change does not bring back an answer found before it.
    editor->key(KEY_Z, KB_CTRL_FLAG);
    EXPECT_EQ(editor->verdict().text, "");
    destroy_bitmap(buffer);
}

TEST_F(EditorTest, ARunTooTightForAPersonIsSaidPlainly)
{
    BITMAP *buffer = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    const struct {
        const char *what;
        std::vector<std::string> bottom;
        bool tight;
    } levels[] = {
        {"a walk to the exit", {"ASAAAAAAAE", "LLLLLLLLLL"}, false},
        // The run slips between two bouncers: a pause almost anywhere meets one of them.
        {"two bouncers", {"ASAAAAAA1AAAAA1AAAAAAAAE", "TTTTTTTTTTTTTTTTTTTTTTTT"}, true},
    };
    for (const auto &level : levels) {
        test::write_level("level.lvl", test::rows_at_bottom(level.bottom), "S1");
        open("level.lvl");
        editor->key(KEY_F7, 0);
        ASSERT_TRUE(wait_for_search(*editor, buffer)) << level.what;
        editor->draw(buffer);
        const Message verdict = editor->verdict();
        EXPECT_EQ(verdict.text.find("finishable: "), 0u) << level.what << ": " << verdict.text;
        EXPECT_EQ(verdict.tone, level.tight ? Editor::BAD : Editor::GOOD) << level.what;
        EXPECT_EQ(test::shows_text(buffer, 8, 581, {255, 80, 80},
                                   "too tight for a person: the shipped levels keep 90 %"),
                  level.tight)
            << level.what << ": " << verdict.text;
    }
    destroy_bitmap(buffer);
}

TEST_F(EditorTest, F7SaysHowFarItGotAndEscapeCancels)
{
    BITMAP *buffer = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    // A wall of ground the players cannot jump.
    test::write_level("wall.lvl",
                      test::rows_at_bottom({"AAAALAAAAE", "AAAALAAAAA", "AAAALAAAAA", "AAAALAAAAA",
                                            "ASAALAAAAA", "LLLLLLLLLL"}),
                      "S");
    open("wall.lvl");
    editor->key(KEY_F7, 0);
    ASSERT_TRUE(wait_for_search(*editor, buffer));
    EXPECT_NE(editor->verdict().text.find("no run found within the search"), std::string::npos)
        << editor->verdict().text;
    EXPECT_NE(editor->verdict().text.find("column 3"), std::string::npos) << editor->verdict().text;
    EXPECT_EQ(editor->verdict().tone, Editor::BAD);

    // A wide level takes long to search: Escape ends it, and the editor says so.
    test::write_level(
        "wide.lvl",
        test::rows_at_bottom({"AS" + std::string(3000, 'A') + "E", std::string(3003, 'L')}), "S");
    open("wide.lvl");
    editor->key(KEY_F7, 0);
    EXPECT_TRUE(editor->searching());
    EXPECT_EQ(editor->key(KEY_F5, 0), Command::NONE);  // no play-test while it searches
    EXPECT_EQ(editor->key(KEY_ESC, 0), Command::NONE);
    ASSERT_TRUE(wait_for_search(*editor, buffer));
    EXPECT_NE(editor->message().find("cancelled"), std::string::npos) << editor->message();
    EXPECT_NE(editor->verdict().text.find("cancelled"), std::string::npos)
        << editor->verdict().text;
    destroy_bitmap(buffer);
}

}  // namespace
