// The editor's files: what opening reads and says, what saving writes (the level byte for byte,
// the companion with the markers the level uses), how a save replaces the files, and what a
// failed save leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/level_check.h"
#include "edit/level_edit.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

std::string level_text(const Rows &rows)
{
    std::string text;
    for (const std::string &row : rows) {
        text += row + "|";
    }
    return text;
}

// Everything in a directory but the given files: a temporary file left behind shows here.
std::vector<std::string> others_in(const std::string &dir, const std::vector<std::string> &files)
{
    std::vector<std::string> others;
    for (const auto &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool expected = false;
        for (const std::string &file : files) {
            expected = expected || name == file;
        }
        if (!expected) {
            others.push_back(name);
        }
    }
    return others;
}

bool notes_say(const LevelEdit &edit, const std::string &words)
{
    for (const std::string &note : edit.notes()) {
        if (note.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string all_notes(const LevelEdit &edit)
{
    std::string text;
    for (const std::string &note : edit.notes()) {
        text += note + "\n";
    }
    return text;
}

class EditFiles : public testing::Test {
protected:
    test::TempDir dir;
    LevelEdit edit;
};

TEST_F(EditFiles, EveryShippedLevelIsSavedBackByteForByte)
{
    int levels = 0;
    for (const auto &entry : fs::directory_iterator(std::string(PEELRUN_SOURCE_DIR) + "/media")) {
        if (entry.path().extension() != ".lvl") {
            continue;
        }
        ++levels;
        const std::string name = entry.path().stem().string();
        const std::string level = test::read_file(entry.path().string());
        const std::string companion =
            test::read_file(level_check::companion_path(entry.path().string()));
        test::write_file(name + ".lvl", level);
        test::write_file(name + ".inf", companion);

        edit.open(name + ".lvl");
        EXPECT_TRUE(edit.notes().empty()) << name << ": " << all_notes(edit);
        // A change and its undo leave the level as it was opened.
        edit.begin_stroke();
        edit.paint(3, 5, 'W');
        edit.paint(MAP_ROWS - 1, edit.width() + 4, 'S');
        edit.end_stroke();
        edit.undo();
        std::string error;
        ASSERT_TRUE(edit.save(error)) << error;
        EXPECT_EQ(test::read_file(name + ".lvl"), level) << name;
        EXPECT_EQ(test::read_file(name + ".inf"), companion) << name;
    }
    EXPECT_EQ(levels, 4);
}

TEST_F(EditFiles, WhatOpeningKeepsIsWrittenBackAsItWas)
{
    // Line breaks inside the rows (cells without an image), a carriage return and more after the
    // last row, and a companion with text after its '|'.
    std::string level = level_text(test::rows_at_bottom({"\nAAAS", "LLLL"}));
    level += "\r\n# made by hand\n";
    test::write_file("kept.lvl", level);
    test::write_file("kept.inf", "S|and a note\n");
    edit.open("kept.lvl");
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;
    EXPECT_EQ(test::read_file("kept.lvl"), level);
    EXPECT_EQ(test::read_file("kept.inf"), "S|and a note\n");
}

struct CompanionCase {
    const char *listed;   // the companion as opened, or nullptr for none
    const char *painted;  // markers painted into row 12, from column 0
    const char *saved;    // the companion a save writes
};

// Rows of a small level: a start in row 13, unless the case paints one.
const CompanionCase COMPANION_CASES[] = {
    {nullptr, "B14", "SB14|\n"},  // a new companion lists what the level uses
    {"BS|\n", "2B", "BS2|\n"},    // listed markers keep their order, new ones follow
    {"SB1234|\n", "", "S|\n"},    // markers the level no longer uses are dropped
    {"SBE|\n", "B", "SB|\n"},     // 'E' is no marker: listing it would remove the exits
    {"S", "", "S|\n"},            // a marker set without its '|' gets one
    {"SSSB|x", "B", "SSSB|x"},    // the same markers, listed twice: kept as written
};

TEST_F(EditFiles, TheCompanionListsTheMarkersTheLevelUses)
{
    for (const CompanionCase &c : COMPANION_CASES) {
        const Rows rows = test::rows_at_bottom({"AAAAAAAAAA", "AASAAAAAEA", "LLLLLLLLLL"});
        test::write_file("m.lvl", level_text(rows));
        fs::remove("m.inf");
        if (c.listed) {
            test::write_file("m.inf", c.listed);
        }
        edit.open("m.lvl");
        edit.begin_stroke();
        for (size_t i = 0; c.painted[i] != '\0'; ++i) {
            edit.paint(12, i, c.painted[i]);
        }
        edit.end_stroke();
        std::string error;
        ASSERT_TRUE(edit.save(error)) << error;
        EXPECT_EQ(test::read_file("m.inf"), c.saved) << "listed " << (c.listed ? c.listed : "none");
    }
}

TEST_F(EditFiles, TheGameLoadsWhatWasSaved)
{
    test::write_test_media();
    edit.open("made.lvl");
    edit.begin_stroke();
    edit.paint(12, 2, 'S');
    edit.paint(12, 5, 'B');
    edit.paint(12, 7, '1');
    edit.paint(13, 9, '4');
    edit.paint(12, 99, 'E');
    edit.end_stroke();
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;

    Level level;
    level.load_level("made.lvl");
    EXPECT_EQ(level.rows[12], std::string(99, 'A') + "E");
    EXPECT_EQ(level.rows[13], std::string(9, 'T') + "V" + std::string(90, 'T'));
    EXPECT_EQ(level.players[0].get_x(), 2 * 32 + 16);
    EXPECT_EQ(level.players[0].get_y(), 12 * 32 + 16);
    ASSERT_EQ(level.bananas.size(), 1u);
    EXPECT_EQ(level.bananas[0].get_x(), 5 * 32 + 16);
    ASSERT_EQ(level.enemies.size(), 2u);
    EXPECT_EQ(level.enemies[0]->img, '1');
    EXPECT_EQ(level.enemies[0]->get_x(), 7 * 32 + 16);
    EXPECT_EQ(level.enemies[1]->img, '4');
    EXPECT_EQ(level.enemies[1]->get_y(), 13 * 32 + 16);
}

TEST_F(EditFiles, ASaveRenamesANewFileOverTheOldOne)
{
    const std::string old_level = level_text(test::rows_at_bottom({"SAAE", "LLLL"}));
    test::write_file("a.lvl", old_level);
    test::write_file("a.inf", "S|\n");
    ASSERT_EQ(chmod("a.lvl", 0640), 0);
    // A second name for the old file: a save that wrote into the file itself would show here.
    ASSERT_EQ(link("a.lvl", "old.lvl"), 0);
    // A link to the level stays a link, to the new file.
    fs::create_symlink("a.lvl", "link.lvl");

    edit.open("link.lvl");
    edit.paint(12, 1, 'B');
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;

    EXPECT_EQ(test::read_file("old.lvl"), old_level);
    EXPECT_NE(test::read_file("a.lvl"), old_level);
    EXPECT_EQ(test::read_file("a.lvl")[12 * 5 + 1], 'B');
    EXPECT_TRUE(fs::is_symlink("link.lvl"));
    // The companion of a path is found by the path, as the game finds it.
    EXPECT_EQ(test::read_file("link.inf"), "SB|\n");
    EXPECT_EQ(test::read_file("a.inf"), "S|\n");
    struct stat info;
    ASSERT_EQ(stat("a.lvl", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(others_in(dir.path(), {"a.lvl", "a.inf", "old.lvl", "link.lvl", "link.inf"}),
              std::vector<std::string>());
}

// A save that cannot be written says why, renames nothing and keeps the level as it was in
// memory, still to be saved. What stands in the way may have come after the level was opened:
// a level that could not be read at all never gets this far (OnlyAMissingFileBecomesANewLevel).
struct FailedSave {
    const char *path;
    const char *reason;
    enum { NOTHING, DIRECTORY, FIFO } made_after_opening;
};

const FailedSave FAILED_SAVES[] = {
    {"no/such/dir/x.lvl", "No such file or directory", FailedSave::NOTHING},
    {"plain/x.lvl", "Not a directory", FailedSave::NOTHING},  // plain is a file
    {"folder.lvl", "not a regular file", FailedSave::DIRECTORY},
    {"pipe.lvl", "not a regular file", FailedSave::FIFO},
};

TEST_F(EditFiles, AFailedSaveKeepsTheLevelAndSaysWhy)
{
    test::write_file("plain", "a file, not a directory");
    for (const FailedSave &c : FAILED_SAVES) {
        edit.open(c.path);
        if (c.made_after_opening == FailedSave::DIRECTORY) {
            fs::create_directory(c.path);
        } else if (c.made_after_opening == FailedSave::FIFO) {
            ASSERT_EQ(mkfifo(c.path, 0600), 0);
        }
        edit.paint(12, 3, 'E');
        std::string error;
        // Whatever stands there now was not there when the level was opened: only a save that
        // is told to overwrite it goes as far as trying.
        EXPECT_FALSE(edit.save(error, true)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_TRUE(edit.modified()) << c.path;
        EXPECT_EQ(edit.row(12)[3], 'E') << c.path;
    }
    EXPECT_TRUE(fs::is_directory("folder.lvl"));
    EXPECT_EQ(others_in(dir.path(), {"plain", "folder.lvl", "pipe.lvl"}),
              std::vector<std::string>());
}

// A disk that fills up, as a limit on the size of files makes it: the write itself fails.
TEST_F(EditFiles, AWriteThatFailsHalfwayLeavesTheOldFiles)
{
    const std::string old_level = level_text(test::rows_at_bottom({"SAAE", "LLLL"}));
    test::write_file("f.lvl", old_level);
    test::write_file("f.inf", "S|\n");
    edit.open("f.lvl");
    for (size_t c = 0; c < 200; ++c) {
        edit.paint(0, c, 'L');
    }

    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    small.rlim_cur = 100;
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool saved = edit.save(error);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(test::read_file("f.lvl"), old_level);
    EXPECT_EQ(test::read_file("f.inf"), "S|\n");
    EXPECT_EQ(others_in(dir.path(), {"f.lvl", "f.inf"}), std::vector<std::string>());
    EXPECT_TRUE(edit.modified());

    // With room again the same level is saved.
    ASSERT_TRUE(edit.save(error)) << error;
    EXPECT_EQ(test::read_file("f.lvl").substr(0, 200), std::string(200, 'L'));
}

// Only a file that does not exist becomes a new level under its name: anything else that cannot
// be read opens as a new level with no file name, which no save writes over what is there.
TEST_F(EditFiles, WhatCannotBeReadIsSaidAndNothingWaits)
{
    struct Case {
        const char *path;
        const char *says;
    };
    ASSERT_EQ(mkfifo("pipe.lvl", 0600), 0);
    fs::create_directory("dir.lvl");
    fs::create_symlink("loop.lvl", "loop.lvl");
    test::write_file("locked.lvl", "someone's level");
    test::write_file("locked.inf", "S|\n");
    ASSERT_EQ(chmod("locked.lvl", 0), 0);
    std::vector<Case> cases = {
        {"pipe.lvl", "it is a FIFO"},
        {"dir.lvl", "it is a directory"},
        {"/dev/null", "it is a device"},
        {"loop.lvl", "Too many levels of symbolic links"},
    };
    // Mode 000 stops everyone but the superuser.
    if (geteuid() != 0) {
        cases.push_back({"locked.lvl", "Permission denied"});
    }
    for (const Case &c : cases) {
        EXPECT_FALSE(edit.open(c.path)) << c.path;
        EXPECT_EQ(edit.unreadable(), std::string("cannot read ") + c.path + ": " + c.says);
        EXPECT_TRUE(notes_say(edit, edit.unreadable() + "; the level shown is a new one with no "
                                                        "file name"))
            << all_notes(edit);
        EXPECT_FALSE(edit.named()) << c.path;
        EXPECT_EQ(edit.width(), LevelEdit::NEW_WIDTH);
        edit.paint(12, 3, 'E');
        std::string error;
        EXPECT_FALSE(edit.save(error)) << c.path;
        EXPECT_NE(error.find("no file name: Save As"), std::string::npos) << error;
        EXPECT_TRUE(edit.modified());
    }
    EXPECT_TRUE(fs::is_fifo("pipe.lvl"));
    EXPECT_TRUE(fs::is_symlink("loop.lvl"));
    ASSERT_EQ(chmod("locked.lvl", 0644), 0);
    EXPECT_EQ(test::read_file("locked.lvl"), "someone's level");
    EXPECT_EQ(
        others_in(dir.path(), {"pipe.lvl", "dir.lvl", "loop.lvl", "locked.lvl", "locked.inf"}),
        std::vector<std::string>());
}

TEST_F(EditFiles, ALevelReadInPartIsShownAsTheGameReadsIt)
{
    test::write_test_media();
    struct Case {
        std::string level;
        const char *companion;  // nullptr: none
        const char *says;
    };
    const Case cases[] = {
        {"AAA|LLL|TT", "S|", "ends after 2 of its 15"},
        {level_text(test::rows_at_bottom({"S1AE", "LLLL"})), nullptr, "cannot read the companion"},
        {level_text(test::rows_at_bottom({"S1AE", "LLLL"})), "S1E|", "'E', no markers"},
        {level_text(test::rows_at_bottom({"S1AE", "LLLL"})), "S1", "not ended by '|'"},
    };
    for (const Case &c : cases) {
        test::write_file("part.lvl", c.level);
        fs::remove("part.inf");
        if (c.companion) {
            test::write_file("part.inf", c.companion);
        }
        edit.open("part.lvl");
        EXPECT_TRUE(notes_say(edit, c.says)) << all_notes(edit);
        Level level;
        level.load_level("part.lvl");
        for (int r = 0; r < MAP_ROWS; ++r) {
            // The rows as the file gives them, before the game places its markers.
            if (!c.companion) {
                EXPECT_EQ(edit.row(r), level.rows[r]) << "row " << r;
            }
        }
    }
    // The companion is a directory.
    test::write_file("part.lvl", level_text(test::rows_at_bottom({"SAAE"})));
    fs::remove("part.inf");
    fs::create_directory("part.inf");
    edit.open("part.lvl");
    EXPECT_TRUE(notes_say(edit, "a directory")) << all_notes(edit);
}

TEST_F(EditFiles, ARowLongerThanTheGameKeepsIsCutWhereTheGameCutsIt)
{
    // A file of nothing but NULs, sparse on disk: one row far longer than the game keeps.
    const int fd = open("long.lvl", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(level_check::MAX_ROW_CELLS + 1000)), 0);
    close(fd);
    edit.open("long.lvl");
    EXPECT_EQ(edit.row(0).size(), level_check::MAX_ROW_CELLS);
    EXPECT_TRUE(notes_say(edit, "row 0 is longer than the game keeps: 1000 cells"))
        << all_notes(edit);

    test::write_test_media();
    Level level;
    level.load_level("long.lvl");
    EXPECT_EQ(level.rows[0].size(), edit.row(0).size());
}

}  // namespace
