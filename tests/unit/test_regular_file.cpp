// Paths that are no regular files: told apart without blocking, read as unreadable by the media
// reader and by the level loader, for the level file and for its companion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

struct Path {
    const char *what;
    void (*make)(const std::string &path);
    bool regular;
    const char *reason;  // what read_regular_file says when it is not
};

void make_file(const std::string &path)
{
    test::write_file(path, "abc|");
}
void make_empty(const std::string &path)
{
    test::write_file(path, "");
}
void make_link_to_file(const std::string &path)
{
    test::write_file(path + ".target", "abc|");
    std::filesystem::create_symlink(std::filesystem::path(path).filename().string() + ".target",
                                    path);
}
void make_nothing(const std::string &) {}
void make_dangling_link(const std::string &path)
{
    std::filesystem::create_symlink("gone", path);
}
void make_fifo(const std::string &path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}
void make_link_to_fifo(const std::string &path)
{
    ASSERT_EQ(mkfifo((path + ".pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(std::filesystem::path(path).filename().string() + ".pipe",
                                    path);
}
void make_directory(const std::string &path)
{
    std::filesystem::create_directory(path);
}
void make_device(const std::string &path)
{
    std::filesystem::create_symlink("/dev/zero", path);
}

const Path PATHS[] = {
    {"regular file", make_file, true, ""},
    {"empty file", make_empty, true, ""},
    {"link to a regular file", make_link_to_file, true, ""},
    {"missing", make_nothing, false, "no such file"},
    {"dangling link", make_dangling_link, false, "no such file"},
    {"FIFO without a writer", make_fifo, false, "not a regular file"},
    {"link to a FIFO", make_link_to_fifo, false, "not a regular file"},
    {"directory", make_directory, false, "not a regular file"},
    {"endless device", make_device, false, "not a regular file"},
};

// Each path is made afresh in a directory of its own.
class NonRegularPathTest : public testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(NonRegularPathTest, ToldApartWithoutBlocking)
{
    for (const Path &p : PATHS) {
        SCOPED_TRACE(p.what);
        test::TempDir inner;
        p.make("it");
        EXPECT_EQ(is_regular_file("it"), p.regular);
        std::vector<unsigned char> bytes = {'x'};
        EXPECT_EQ(read_regular_file("it", 1024, bytes), p.reason);
        if (!p.regular) {
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST_F(NonRegularPathTest, ReadWholeUpToItsLimit)
{
    const std::string content(5000, 'q');
    test::write_file("five_thousand", content);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(read_regular_file("five_thousand", 5000, bytes), "");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    EXPECT_EQ(read_regular_file("five_thousand", 4999, bytes), "larger than 4999 bytes");
    EXPECT_TRUE(bytes.empty());
}

// A level or companion path that is no regular file reads as a missing file: the rows stay as
// the last load left them, and there are no markers.
TEST_F(NonRegularPathTest, LevelLoaderTakesThemForMissingFiles)
{
    const std::vector<std::string> rows = test::rows_at_bottom({"AS1BAA", "LLLLLL"});
    for (const Path &p : PATHS) {
        if (p.regular) {
            continue;
        }
        SCOPED_TRACE(p.what);
        test::TempDir inner;
        test::write_test_media();
        Level level;
        test::write_level("media/good.lvl", rows, "SB1");
        level.load_level("media/good.lvl");
        ASSERT_EQ(level.enemies.size(), 1u);

        // As the level file, its companion a good one.
        p.make("media/odd.lvl");
        test::write_file("media/odd.inf", "SB1|");
        level.load_level("media/odd.lvl");
        EXPECT_EQ(level.rows[MAP_ROWS - 2], "AAAAAA");
        EXPECT_EQ(level.rows[MAP_ROWS - 1], "LLLLLL");
        EXPECT_TRUE(level.enemies.empty());
        EXPECT_EQ(level.time_left, 120.0);

        // As the companion of a good level file: no marker is replaced.
        std::filesystem::remove("media/good.inf");
        p.make("media/good.inf");
        level.load_level("media/good.lvl");
        EXPECT_EQ(level.rows[MAP_ROWS - 2], "AS1BAA");
        EXPECT_TRUE(level.enemies.empty());
        EXPECT_TRUE(level.bananas.empty());
    }
}

}  // namespace
