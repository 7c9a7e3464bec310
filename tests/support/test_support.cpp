// The test support's own promises where breaking them would harm more than one test: the
// temporary directory never falls back to a shared one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for as long as it lives, then puts back what was there.
class TmpdirSetting {
public:
    explicit TmpdirSetting(const std::string &value)
    {
        if (const char *old = getenv("TMPDIR")) {
            previous_ = old;
        }
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~TmpdirSetting()
    {
        if (previous_) {
            setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    TmpdirSetting(const TmpdirSetting &) = delete;
    TmpdirSetting &operator=(const TmpdirSetting &) = delete;

private:
    std::optional<std::string> previous_;
};

TEST(TempDir, MadeUnderTmpdirAndRemovedWithEverythingInIt)
{
    test::TempDir outer;
    TmpdirSetting setting(outer.path());
    std::string inner_path;
    {
        test::TempDir inner;
        inner_path = inner.path();
        EXPECT_EQ(fs::path(inner_path).parent_path(), fs::path(outer.path()));
        EXPECT_EQ(fs::current_path(), fs::path(inner_path));
        test::write_file("media/t.lvl", "LLLL|");
    }
    EXPECT_FALSE(fs::exists(inner_path));
    EXPECT_EQ(fs::current_path(), fs::path(outer.path()));
}

// A directory that cannot be made fails the test with the reason, and nothing else is used in
// its place: neither the working directory nor /tmp is entered or emptied.
TEST(TempDir, ThatCannotBeMadeFailsWithTheReasonAndTouchesNothing)
{
    char canary[] = "/tmp/peelrun-canary-XXXXXX";
    const int fd = mkstemp(canary);
    ASSERT_GE(fd, 0) << strerror(errno);
    close(fd);
    const fs::path start = fs::current_path();
    const std::string missing = "/tmp/peelrun-no-such-dir-" + std::to_string(getpid());
    {
        TmpdirSetting setting(missing);
        try {
            test::TempDir dir;
            ADD_FAILURE() << "a temporary directory was made under " << missing << ": "
                          << dir.path();
        } catch (const std::runtime_error &failure) {
            const std::string message = failure.what();
            EXPECT_NE(message.find(missing), std::string::npos) << message;
            EXPECT_NE(message.find(strerror(ENOENT)), std::string::npos) << message;
        }
    }
    EXPECT_EQ(fs::current_path(), start);
    EXPECT_TRUE(fs::exists(canary));
    EXPECT_FALSE(fs::exists(missing));
    fs::remove(canary);
}

}  // namespace
