// What the editor's saves leave on disk at every moment, where they refuse to write (a link out
// of the level's folder, a file someone else changed), and the recovery copy of unsaved work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edit/level_edit.h"
#include "edit/level_save.h"
#include "tests/support/support.h"
#include "world/level.h"
#include "analysis/level_check.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

std::vector<std::string> names_in(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the game makes of a level pair: the map once the markers are placed, and where each
// thing it placed is.
std::string as_loaded(const std::string &path)
{
    Level level;
    level.load_level(path.c_str());
    std::ostringstream seen;
    for (int r = 0; r < MAP_ROWS; ++r) {
        seen << level.rows[r] << '\n';
    }
    for (const auto &enemy : level.enemies) {
        seen << "enemy " << enemy->img << ' ' << enemy->get_x() << ' ' << enemy->get_y() << '\n';
    }
    for (const auto &banana : level.bananas) {
        seen << "banana " << banana.get_x() << ' ' << banana.get_y() << '\n';
    }
    seen << "player " << level.players[0].get_x() << ' ' << level.players[0].get_y() << '\n';
    return seen.str();
}

class EditSave : public testing::Test {
protected:
    EditSave() { test::write_test_media(); }

    test::TempDir dir;
    LevelEdit edit;
};

// An old level and what it is edited into: the markers the companion lists change with it.
struct Change {
    const char *name;
    Rows old_bottom;  // empty: there is no old level
    Rows new_bottom;
};

const Change CHANGES[] = {
    {"markers dropped and added", {"SA1AE", "LLLLL"}, {"SB2AE", "LLLLL"}},
    {"a marker added", {"SAAAE", "LLLLL"}, {"SA4BE", "LLLLL"}},
    {"a marker dropped", {"S13BE", "LLLLL"}, {"S1ABE", "LLLLL"}},
    {"the same markers", {"S1AAE", "LLLLL"}, {"SA1AE", "LLLLL"}},
    {"a new level", {}, {"SB3AE", "LLLLL"}},
};

// A save killed at any moment leaves what the disk holds right then: after every step, the pair
// must load as the old level or the new one, and lvlcheck must accept it.
TEST_F(EditSave, AtEveryStepOfASaveThePairLoadsAsTheOldLevelOrTheNew)
{
    for (const Change &change : CHANGES) {
        SCOPED_TRACE(change.name);
        fs::remove_all("work");
        fs::create_directory("work");
        std::string old_level = "(no level)";
        std::string error;
        if (!change.old_bottom.empty()) {
            LevelEdit old_edit;
            test::write_level("work/x.lvl", test::rows_at_bottom(change.old_bottom), "");
            old_edit.open("work/x.lvl");
            ASSERT_TRUE(old_edit.save(error, true)) << error;  // a companion of its markers
            old_level = as_loaded("work/x.lvl");
        }
        edit.open("work/x.lvl");
        const Rows rows = test::rows_at_bottom(change.new_bottom);
        edit.begin_stroke();
        for (int r = 0; r < MAP_ROWS; ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                edit.paint(r, c, rows[r][c]);
            }
        }
        edit.end_stroke();
        // The new level as a save elsewhere leaves it, all at once.
        fs::remove_all("alone");
        fs::create_directory("alone");
        ASSERT_TRUE(edit.write_copy("alone/x.lvl", error)) << error;
        const std::string new_level = as_loaded("alone/x.lvl");
        ASSERT_NE(old_level, new_level);

        std::vector<SaveStep> steps;
        bool seen_old = change.old_bottom.empty();
        edit.watch_saves([&](SaveStep step) {
            steps.push_back(step);
            const std::string now = fs::exists("work/x.lvl") ? as_loaded("work/x.lvl") : old_level;
            const bool is_old = now == old_level;
            seen_old = seen_old || is_old;
            EXPECT_TRUE(is_old || now == new_level) << "after step " << steps.size() << ":\n"
                                                    << now;
            if (fs::exists("work/x.lvl")) {
                EXPECT_TRUE(level_check::check_file("work/x.lvl").empty())
                    << level_check::text(level_check::check_file("work/x.lvl")[0], "work/x.lvl");
            }
        });
        ASSERT_TRUE(edit.save(error)) << error;
        EXPECT_EQ(steps, (std::vector<SaveStep>{
                             SaveStep::TEMPORARIES_WRITTEN, SaveStep::COMPANION_WITH_BOTH,
                             SaveStep::LEVEL_RENAMED, SaveStep::COMPANION_RENAMED}));
        EXPECT_TRUE(seen_old) << "no step showed the old level";
        EXPECT_EQ(as_loaded("work/x.lvl"), new_level);
        EXPECT_EQ(test::read_file("work/x.inf"), test::read_file("alone/x.inf"));
        EXPECT_EQ(names_in("work"), (std::vector<std::string>{"x.inf", "x.lvl"}));
    }
}

TEST(MarkersOfBoth, TheOldSetThenWhatTheNewOneAdds)
{
    EXPECT_EQ(markers_of_both("S1", "SB2"), "S1B2");
    EXPECT_EQ(markers_of_both("", "SB"), "SB");
    EXPECT_EQ(markers_of_both("SB14", "41"), "SB14");
}

// What a killed save leaves beside the level is removed by the next save of that level; what
// a save running in another process is writing, and every other file, stays.
TEST_F(EditSave, TheNextSaveRemovesTheTemporaryFilesOfAKilledOne)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string living = std::to_string(getppid());

    test::write_level("a.lvl", test::rows_at_bottom({"SAAE", "LLLL"}), "S");
    const std::vector<std::string> stale = {"a.tmp-" + gone + "-0.lvl",
                                            "a.tmp-" + gone + "-17.inf"};
    const std::vector<std::string> kept = {
        "a.tmp-" + living + "-3.lvl",  // a save in a process that still runs
        "a.tmp-" + gone + "-1.txt",    // no temporary file of the level's
        "a.tmp-" + gone + ".lvl",      // no count
        "a.tmp-notes.lvl",             // no process
        "b.tmp-" + gone + "-1.lvl",    // another level's
    };
    for (const std::string &name : stale) {
        test::write_file(name, "half a level");
    }
    for (const std::string &name : kept) {
        test::write_file(name, "someone's");
    }
    edit.open("a.lvl");
    edit.paint(12, 1, 'B');
    std::string error;
    ASSERT_TRUE(edit.save(error)) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("a.inf");
    expected.push_back("a.lvl");
    expected.push_back("media");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in("."), expected);
}

// A level and its companion are written through a link only when the link's target is in the
// level's own folder.
TEST_F(EditSave, ALinkOutOfTheLevelsFolderIsNeverWrittenThrough)
{
    struct Case {
        const char *name;
        const char *link;    // the link, in pack/
        const char *target;  // what it says
        bool allowed;
    };
    const Case cases[] = {
        {"a companion out of the folder", "pack/a.inf", "../home/.profile", false},
        {"a level out of the folder", "pack/a.lvl", "../home/.profile", false},
        {"an absolute link out", "pack/a.inf", "/dev/null", false},
        {"a link to nothing, out", "pack/a.inf", "../home/gone", false},
        {"a companion in the folder", "pack/a.inf", "real.inf", true},
        {"a level in the folder, by a way round", "pack/a.lvl", "../pack/real.lvl", true},
    };
    const std::string level =
        "AAAAAA|AAAAAA|AAAAAA|AAAAAA|AAAAAA|AAAAAA|AAAAAA|AAAAAA|AAAAAA|"
        "AAAAAA|AAAAAA|AAAAAA|SAAAAE|LLLLLL|LLLLLL|";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("pack");
        fs::remove_all("home");
        fs::create_directory("pack");
        fs::create_directory("home");
        test::write_file("home/.profile", "export PATH\n");
        test::write_file("pack/real.inf", "S|\n");
        test::write_file("pack/real.lvl", level);
        test::write_file("pack/a.lvl", level);
        test::write_file("pack/a.inf", "S|\n");
        fs::remove(c.link);
        fs::create_symlink(c.target, c.link);

        edit.open("pack/a.lvl");
        bool noted = false;
        for (const std::string &note : edit.notes()) {
            noted = noted || note.find("outside the level's folder") != std::string::npos;
        }
        EXPECT_EQ(noted, !c.allowed);
        edit.paint(12, 2, 'B');
        std::string error;
        EXPECT_EQ(edit.save(error), c.allowed) << error;
        EXPECT_EQ(test::read_file("home/.profile"), "export PATH\n");
        EXPECT_FALSE(fs::exists("home/gone"));
        EXPECT_TRUE(fs::is_symlink(c.link));
        if (c.allowed) {
            const std::string written = test::read_file(c.link);
            EXPECT_TRUE(written == "SB|\n" || written.find("SABAAE") != std::string::npos)
                << written;
        } else {
            EXPECT_NE(error.find(std::string(c.link) + " is a link to "), std::string::npos)
                << error;
            EXPECT_NE(error.find("outside the level's folder"), std::string::npos) << error;
            EXPECT_NE(error.find("Save As"), std::string::npos) << error;
            EXPECT_TRUE(edit.modified());
            EXPECT_EQ(edit.row(12)[2], 'B');
        }
        EXPECT_EQ(names_in("home"), std::vector<std::string>{".profile"});
    }
}

// Someone else's writing since the level was opened or saved is not overwritten unless the save
// is told to.
TEST_F(EditSave, AFileChangedOnDiskIsNotOverwrittenUnasked)
{
    struct Case {
        const char *name;
        const char *file;  // what changes, or nullptr for nothing
        bool keep_size;    // the same size, written later
    };
    const Case cases[] = {
        {"nothing changed", nullptr, false},
        {"the level rewritten", "c.lvl", false},
        {"the level rewritten to the same size", "c.lvl", true},
        {"the companion rewritten", "c.inf", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::write_level("c.lvl", test::rows_at_bottom({"SAAE", "LLLL"}), "S");
        edit.open("c.lvl");
        edit.paint(12, 1, 'B');
        std::string someone;
        if (c.file) {
            someone = test::read_file(c.file);
            someone = c.keep_size ? std::string(someone.size(), 'L') : someone + "more";
            // A file system's clock may stand still between two writes: move the time on.
            usleep(20000);
            test::write_file(c.file, someone);
        }
        EXPECT_EQ(edit.changed_on_disk().empty(), c.file == nullptr) << edit.changed_on_disk();
        std::string error;
        if (c.file) {
            EXPECT_FALSE(edit.save(error));
            EXPECT_NE(error.find(std::string(c.file) + " was changed on disk"), std::string::npos)
                << error;
            EXPECT_EQ(test::read_file(c.file), someone);
            EXPECT_TRUE(edit.modified());
            ASSERT_TRUE(edit.save(error, true)) << error;
        } else {
            ASSERT_TRUE(edit.save(error)) << error;
        }
        EXPECT_EQ(test::read_file("c.lvl")[12 * 5 + 1], 'B');
        // The editor's own save is no change by someone else.
        EXPECT_EQ(edit.changed_on_disk(), "");
        edit.paint(12, 2, 'B');
        EXPECT_TRUE(edit.save(error)) << error;
    }
    // A new level whose file someone makes meanwhile.
    edit.open("new.lvl");
    test::write_file("new.lvl", "someone's");
    EXPECT_NE(edit.changed_on_disk(), "");
}

TEST_F(EditSave, TheRecoveryCopyIsBesideTheLevelAndLoadsAsTheWorkKept)
{
    EXPECT_EQ(LevelEdit::recovery_path("media/a.lvl"), "media/a.recover.lvl");
    EXPECT_EQ(LevelEdit::recovery_path("a.level"), "a.level.recover.lvl");
    EXPECT_EQ(LevelEdit::recovery_path(""), "untitled.recover.lvl");

    test::write_level("r.lvl", test::rows_at_bottom({"SAAE", "LLLL"}), "S");
    const std::string saved = test::read_file("r.lvl");
    edit.open("r.lvl");
    EXPECT_EQ(edit.recovery_found(), "");
    edit.paint(12, 1, '2');
    const Rows worked = test::rows_of(edit);
    std::string path, error;
    ASSERT_TRUE(edit.write_recovery(path, error)) << error;
    EXPECT_EQ(path, "r.recover.lvl");
    // The copy is a level pair of its own, which the game and the checks read as they are.
    EXPECT_TRUE(level_check::check_file(path).empty());
    EXPECT_EQ(test::read_file("r.recover.inf"), "S2|");
    EXPECT_EQ(test::read_file("r.lvl"), saved);

    // Opened again, the level is as saved and its recovery copy is offered.
    LevelEdit again;
    again.open("r.lvl");
    EXPECT_EQ(again.recovery_found(), "r.recover.lvl");
    EXPECT_FALSE(again.modified());
    ASSERT_TRUE(again.recover(error)) << error;
    EXPECT_EQ(test::rows_of(again), worked);
    EXPECT_TRUE(again.modified());
    EXPECT_FALSE(again.undo());
    EXPECT_TRUE(again.modified()) << "the recovered work is still not saved";
    // Until the level is saved the copy stays; the save replaces it.
    EXPECT_EQ(again.recovery_found(), "r.recover.lvl");
    ASSERT_TRUE(again.save(error)) << error;
    EXPECT_EQ(test::read_file("r.inf"), "S2|");
    EXPECT_EQ(again.recovery_found(), "");
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"media", "r.inf", "r.lvl"}));

    // Discarding removes both files.
    ASSERT_TRUE(again.write_recovery(path, error)) << error;
    LevelEdit third;
    third.open("r.lvl");
    ASSERT_TRUE(third.discard_recovery(error)) << error;
    EXPECT_EQ(names_in("."), (std::vector<std::string>{"media", "r.inf", "r.lvl"}));
}

// The copy is the editor's own file: a link standing at its name is replaced, not followed.
TEST_F(EditSave, ARecoveryCopyNeverWritesThroughALink)
{
    fs::create_directory("home");
    test::write_file("home/.profile", "export PATH\n");
    fs::create_symlink("home/.profile", "r.recover.lvl");
    fs::create_symlink("home/.profile", "r.recover.inf");
    edit.open("r.lvl");
    edit.paint(12, 1, 'B');
    std::string path, error;
    ASSERT_TRUE(edit.write_recovery(path, error)) << error;
    EXPECT_EQ(test::read_file("home/.profile"), "export PATH\n");
    EXPECT_FALSE(fs::is_symlink("r.recover.lvl"));
    EXPECT_EQ(test::read_file("r.recover.inf"), "B|\n");
}

}  // namespace
