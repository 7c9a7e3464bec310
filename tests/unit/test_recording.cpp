// Recordings: the written form read line by line into stretches and frames, the limits that keep a
// hostile file from taking the memory, and the writer that never leaves half a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "actors/player.h"
#include "analysis/recording.h"
#include "tests/support/support.h"

namespace {

using recording::Frame;

// Bits of one player's input word. A Frame pairs two such words, the first player's and then the
// second's; in the written form, upper-case letters set bits in the first and lower-case letters
// in the second.
const int L = INPUT_LEFT;
const int R = INPUT_RIGHT;
const int J = INPUT_JUMP;
const int F = INPUT_FIRE;

// One accepted text. frames holds every frame written out, so "2 RJ" accounts for two equal
// entries, while stretches counts the lines that carry keys. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct GoodCase {
    const char *name;
    const char *text;
    std::vector<Frame> frames;
    size_t stretches;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase.
void PrintTo(const GoodCase &c, std::ostream *out)
{
    *out << c.name;
}

class GoodRecording : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodRecording, GivesItsFramesAndOneStretchALine)
{
    // The type of the vector passed in picks the overload of parse. This half reads stretches and
    // expands them through frames_of; the half below reads frames directly, and both must give the
    // same list.
    const GoodCase &c = GetParam();
    std::vector<recording::Stretch> stretches;
    std::string error;
    ASSERT_TRUE(recording::parse(c.text, stretches, error)) << error;
    EXPECT_EQ(stretches.size(), c.stretches);
    EXPECT_EQ(recording::frames_of(stretches), c.frames);

    std::vector<Frame> frames;
    ASSERT_TRUE(recording::parse(c.text, frames, error)) << error;
    EXPECT_EQ(frames, c.frames);
}

// In the first case three lines give four frames: "2 RJ" yields {R | J, 0} twice, "1 Lf" yields
// {L, F}, and the lone dash yields a frame with no keys held. Comments and blank lines add neither
// frames nor stretches, and an empty text is a valid recording of nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodRecording,
    testing::Values(GoodCase{"keys_of_both_players",
                             "2 RJ\n1 Lf\n1 -\n",
                             {{R | J, 0}, {R | J, 0}, {L, F}, {0, 0}},
                             3},
                    GoodCase{"letters_in_any_order", "1 jFrL\n", {{F | L, J | R}}, 1},
                    GoodCase{"comments_and_blank_lines",
                             "# a run\n\n  3 R   # walk\n\t\n",
                             {{R, 0}, {R, 0}, {R, 0}},
                             1},
                    // Two lines of the same keys stay two lines: a slack check pauses before each.
                    GoodCase{"equal_lines_kept_apart", "1 R\n1 R\n", {{R, 0}, {R, 0}}, 2},
                    GoodCase{"leading_zeros", "002 J", {{J, 0}, {J, 0}}, 1},
                    GoodCase{"no_line_break_at_the_end", "1 L", {{L, 0}}, 1},
                    GoodCase{"empty", "", {}, 0}),
    [](const testing::TestParamInfo<GoodCase> &info) { return std::string(info.param.name); });

struct BadCase {
    const char *name;
    // A std::string, unlike the text of GoodCase, because some cases are joined together at run
    // time.
    std::string text;
    // Compared as a whole, so any change to the wording of a message has to be made here too.
    const char *error;
};

void PrintTo(const BadCase &c, std::ostream *out)
{
    *out << c.name;
}

class BadRecording : public testing::TestWithParam<BadCase> {};

TEST_P(BadRecording, IsRefusedWithTheLineNamed)
{
    const BadCase &c = GetParam();
    std::vector<Frame> frames;
    std::string error;
    EXPECT_FALSE(recording::parse(c.text, frames, error));
    EXPECT_EQ(error, c.error);
}

// Used after a line of one frame, this makes 1000001 frames in all, although neither line passes
// the limit by itself. The expected messages spell out 1000000 and 4096, so changing either
// constant means changing them as well.
const std::string MAX = std::to_string(recording::MAX_FRAMES);

INSTANTIATE_TEST_SUITE_P(
    Lines, BadRecording,
    testing::Values(
        BadCase{"no_keys", "1 R\n5\n", "line 2: expected \"<frames> <keys>\""},
        BadCase{"two_fields_of_keys", "5 R L\n", "line 1: expected \"<frames> <keys>\""},
        BadCase{"no_number", "R 5\n", "line 1: \"R\" is not a number of frames"},
        BadCase{"negative", "-1 R\n", "line 1: \"-1\" is not a number of frames"},
        BadCase{"zero", "0 R\n", "line 1: a stretch needs at least one frame"},
        BadCase{"not_a_key", "1 RQ\n", "line 1: 'Q' is not a key (L R J F l r j f)"},
        BadCase{"dash_among_keys", "1 R-\n", "line 1: '-' is not a key (L R J F l r j f)"},
        // A number far beyond an int is refused, not wrapped round.
        BadCase{"huge_number", "99999999999999999999999 R\n",
                "line 1: the recording runs past 1000000 frames"},
        // The limit is on the whole recording, not only on each line.
        BadCase{"too_long_in_all", "1 -\n" + MAX + " R\n",
                "line 2: the recording runs past 1000000 frames"},
        BadCase{"endless_line", "1 R # " + std::string(recording::MAX_LINE, 'x') + "\n",
                "line 1: longer than 4096 characters"}),
    [](const testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

TEST(RecordingLimit, ExactlyTheLongestRecordingIsRead)
{
    std::vector<Frame> frames;
    std::string error;
    // Two halves of 500000 frames add up to exactly the limit, which is still accepted; one frame
    // more is refused, as too_long_in_all shows. The sum comes out right only while MAX_FRAMES is
    // even.
    const std::string half = std::to_string(recording::MAX_FRAMES / 2);
    ASSERT_TRUE(recording::parse(half + " R\n" + half + " -\n", frames, error)) << error;
    EXPECT_EQ(frames.size(), recording::MAX_FRAMES);
}

TEST(RecordingFormat, WritesOneLinePerRunAndReadsBackTheSame)
{
    // Six frames become four lines, since only neighbouring equal frames are joined. In the last
    // run the first player holds L and the second L and F, written "Llf": the first player's
    // letters come before the second's.
    const std::vector<Frame> frames = {{R, 0}, {R, 0}, {R | J, 0}, {0, 0}, {L, L | F}, {L, L | F}};
    const std::string text = recording::format(frames);
    EXPECT_EQ(text, "2 R\n1 RJ\n1 -\n2 Llf\n");
    std::vector<Frame> back;
    std::string error;
    ASSERT_TRUE(recording::parse(text, back, error)) << error;
    EXPECT_EQ(back, frames);
}

TEST(RecordingFile, ThatIsNoRegularFileCannotBeRead)
{
    test::TempDir dir;
    std::filesystem::create_directory("a_directory");
    // The owner may read and write the FIFO, so missing permission cannot be what makes the load
    // fail.
    ASSERT_EQ(mkfifo("a_fifo", 0600), 0);
    // A FIFO nobody writes to would block a plain open.
    for (const char *path : {"a_directory", "a_fifo", "/dev/zero", "missing.rec"}) {
        std::vector<Frame> frames;
        std::string error;
        EXPECT_FALSE(recording::load(path, frames, error)) << path;
        // All four kinds of path give the same message, without saying what was wrong with each.
        EXPECT_EQ(error, std::string("cannot read ") + path);
    }
}

TEST(RecordingFile, ErrorsNameTheFile)
{
    test::TempDir dir;
    test::write_file("bad.rec", "1 R\n1 X\n");
    std::vector<Frame> frames;
    std::string error;
    EXPECT_FALSE(recording::load("bad.rec", frames, error));
    // load puts the path in front of the message that parse gives, which keeps its line number.
    EXPECT_EQ(error, "bad.rec: line 2: 'X' is not a key (L R J F l r j f)");
}

// The iterator leaves out "." and ".." and gives names in no fixed order. That is enough here, as
// the callers expect one name at most; a test with several files would have to sort them.
std::vector<std::string> directory_entries()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(RecordingSave, WritesCommentsAndFramesThatLoadBack)
{
    test::TempDir dir;
    // The mode checked at the end depends on the process's umask, so it is set to a known value
    // here and put back afterwards.
    const mode_t mask = umask(022);
    // The target already exists, so save has to replace it: this text is no valid recording, and
    // load would refuse it if it were still there.
    test::write_file("run.rec", "an older run, longer than the new one\n");
    const std::vector<Frame> frames = {{R, 0}, {R, 0}, {J, J}};
    std::string error;
    ASSERT_TRUE(recording::save("run.rec", frames, {"found by the editor", "second line"}, error))
        << error;

    std::vector<Frame> back;
    ASSERT_TRUE(recording::load("run.rec", back, error)) << error;
    EXPECT_EQ(back, frames);
    std::ifstream file("run.rec");
    std::string first_line;
    std::getline(file, first_line);
    EXPECT_EQ(first_line, "# found by the editor");
    // Only the file itself: the temporary file it was written to is gone.
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"run.rec"});
    struct stat info;
    ASSERT_EQ(stat("run.rec", &info), 0);
    // The mask 0777 drops the file type bits from st_mode. What remains is 0666 with the umask's
    // 022 taken away, which is 0644.
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "as readable as any file the user makes";
    umask(mask);
}

TEST(RecordingSave, IntoAMissingDirectorySaysSoAndLeavesNothing)
{
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(recording::save("no/such/dir/run.rec", {{R, 0}}, {}, error));
    // Finding the prefix at position 0 means that the message starts with it. The reason that
    // follows is not compared.
    EXPECT_EQ(error.rfind("cannot write no/such/dir/run.rec: ", 0), 0u) << error;
    EXPECT_TRUE(directory_entries().empty());
}

TEST(RecordingSave, OverADirectoryKeepsItAndLeavesNoTemporaryFile)
{
    test::TempDir dir;
    std::filesystem::create_directory("taken.rec");
    std::string error;
    // The parent directory exists here, unlike in the test above, so a temporary file could be
    // created before the failure. The listing below would show one left behind.
    EXPECT_FALSE(recording::save("taken.rec", {{R, 0}}, {}, error));
    EXPECT_EQ(error.rfind("cannot write taken.rec: ", 0), 0u) << error;
    EXPECT_TRUE(std::filesystem::is_directory("taken.rec"));
    EXPECT_EQ(directory_entries(), std::vector<std::string>{"taken.rec"});
}

}  // namespace
