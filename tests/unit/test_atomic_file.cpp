// Files written through a temporary file renamed over them: what each kind of target replaces,
// what is refused before anything is made, and that a temporary file never stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_here()
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A link at a name that a program makes afresh is replaced by the new file: nothing is written
// where it points, whether that file exists or not.
TEST(AtomicFile, ANameReplacesALinkStandingThereAndNotWhatItPoints)
{
    test::TempDir dir;
    fs::create_directory("elsewhere");
    test::write_file("elsewhere/precious", "someone's file\n");
    for (const char *points_to : {"elsewhere/precious", "elsewhere/gone"}) {
        fs::remove("shot.tga");
        fs::create_symlink(points_to, "shot.tga");
        std::string error;
        ASSERT_TRUE(write_file_atomically("shot.tga", {"new ", "picture"}, error)) << error;
        EXPECT_FALSE(fs::is_symlink("shot.tga")) << points_to;
        EXPECT_EQ(test::read_file("shot.tga"), "new picture") << points_to;
    }
    EXPECT_EQ(test::read_file("elsewhere/precious"), "someone's file\n");
    EXPECT_FALSE(fs::exists("elsewhere/gone"));
    EXPECT_EQ(names_here(), (std::vector<std::string>{"elsewhere", "shot.tga"}));
}

// A writer that opens the temporary file by its name (an image library) gets a new, empty file
// beside the target, ending in the target's extension; a document behind a link is replaced where
// the link points, with its permissions.
TEST(AtomicFile, AWriterOfItsOwnWritesADocumentBehindALink)
{
    test::TempDir dir;
    fs::create_directory("levels");
    test::write_file("levels/a.lvl", "old");
    ASSERT_EQ(chmod("levels/a.lvl", 0640), 0);
    fs::create_symlink("levels/a.lvl", "link.lvl");

    PendingFile file(PendingFile::DOCUMENT);
    std::string error;
    ASSERT_TRUE(file.create("link.lvl", error)) << error;
    const fs::path temporary = fs::canonical(file.temporary());
    EXPECT_EQ(temporary.parent_path(), fs::canonical("levels"));
    EXPECT_EQ(temporary.extension(), ".lvl");
    EXPECT_EQ(fs::file_size(temporary), 0u);
    test::write_file(file.temporary(), "new");
    ASSERT_TRUE(file.commit(error)) << error;

    EXPECT_TRUE(fs::is_symlink("link.lvl"));
    EXPECT_EQ(test::read_file("levels/a.lvl"), "new");
    struct stat info;
    ASSERT_EQ(stat("levels/a.lvl", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(AtomicFile, ATemporaryFileThatIsNotCommittedGoes)
{
    test::TempDir dir;
    test::write_file("a.rec", "old");
    std::string error;
    std::string discarded, destroyed;
    {
        PendingFile file;
        ASSERT_TRUE(file.write("a.rec", {"new"}, error)) << error;
        discarded = file.temporary();
        EXPECT_EQ(test::read_file(discarded), "new");
        file.discard();
        EXPECT_TRUE(file.temporary().empty());
        EXPECT_FALSE(file.commit(error));
        EXPECT_EQ(error, "a.rec: nothing was written");

        ASSERT_TRUE(file.create("a.rec", error)) << error;
        destroyed = file.temporary();
        EXPECT_NE(destroyed, discarded) << "every temporary file has a name of its own";
    }
    EXPECT_FALSE(fs::exists(discarded));
    EXPECT_FALSE(fs::exists(destroyed));
    EXPECT_EQ(test::read_file("a.rec"), "old");
    EXPECT_EQ(names_here(), std::vector<std::string>{"a.rec"});
}

// What stands at the target and cannot be replaced is refused before anything is made beside
// it: the directory does not change at all.
struct Refusal {
    PendingFile::Replaces replaces;
    bool fifo;  // a FIFO stands at the target; otherwise a directory
    const char *reason;
};

const Refusal REFUSALS[] = {
    {PendingFile::NAME, false, "Is a directory"},
    {PendingFile::DOCUMENT, false, "it is not a regular file"},
    {PendingFile::DOCUMENT, true, "it is not a regular file"},
};

TEST(AtomicFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsMade)
{
    test::TempDir dir;
    for (const Refusal &c : REFUSALS) {
        const std::string what = c.fifo ? "a FIFO" : "a directory";
        fs::remove_all("taken");
        ASSERT_EQ(c.fifo ? mkfifo("taken", 0644) : mkdir("taken", 0755), 0);
        struct stat before;
        ASSERT_EQ(stat(".", &before), 0);
        // The directory's time would move on with a file made and removed in it.
        usleep(10000);
        PendingFile file(c.replaces);
        std::string error;
        EXPECT_FALSE(file.write("taken", {"x"}, error)) << what;
        EXPECT_EQ(error, std::string("taken: ") + c.reason) << what;
        struct stat after;
        ASSERT_EQ(stat(".", &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << what;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << what;
        EXPECT_EQ(names_here(), std::vector<std::string>{"taken"}) << what;
    }
    // A name made afresh replaces a FIFO, as any file, without opening it.
    std::string error;
    ASSERT_TRUE(write_file_atomically("taken", {"x"}, error)) << error;
    EXPECT_TRUE(fs::is_regular_file("taken"));
}

}  // namespace
