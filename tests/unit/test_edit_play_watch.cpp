// How a play-test says it ended: who died of what and where, the time running out, the exit
// reached, Escape. The frames are played as the game paces them, without a window's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/play_watch.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

struct WatchCase {
    const char *what;
    std::vector<std::string> bottom;  // the level's bottom rows; the companion lists S 1 3
    int input0;
    int input1;          // player 1 is in play when it has keys
    double seconds;      // on the clock at the start
    const char *ending;  // what the play-test says
};

const int RIGHT = INPUT_RIGHT;

const WatchCase WATCH_CASES[] = {
    {"a bouncer in the way",
     {"ASAAAA1AAAAAAE", "TTTTTTTTTTTTTT"},
     RIGHT,
     0,
     120,
     "play-test: player 0 touched a bouncer at column 3 after 8 frames"},
    {"a plant in the way",
     {"ASAAA3AAAAE", "TTTTTTTTTTT"},
     RIGHT,
     0,
     120,
     "play-test: player 0 touched a plant at column 3 after 8 frames"},
    {"a pond below a step",
     {"ASAAAAAAAE", "TTTAATTTTT", "LLLVVLLLLL"},
     RIGHT,
     0,
     120,
     "play-test: player 0 fell into water at column 4 after 12 frames"},
    {"a pit through the bottom row",
     {"ASAAAAAAE", "TTTAATTTT"},
     RIGHT,
     0,
     120,
     "play-test: player 0 fell out of the map at column 4 after 12 frames"},
    {"both players into the pit",
     {"ASAAAAAAE", "TTTAATTTT"},
     RIGHT,
     RIGHT,
     120,
     "play-test: player 0 fell out of the map at column 4 after 12 frames; player 1 fell out of "
     "the map at column 4 after 12 frames"},
    {"the exit",
     {"ASAAE", "TTTTT"},
     RIGHT,
     0,
     120,
     "play-test: player 0 reached the exit at column 4 after 9 frames: score 0"},
    {"standing still",
     {"ASAAE", "TTTTT"},
     0,
     0,
     1,
     "play-test: the time ran out after 10 frames: score 0"},
};

TEST(EditPlayWatch, APlayTestSaysWhyAndWhereItEnded)
{
    test::TempDir dir;
    test::write_test_media();
    for (const WatchCase &c : WATCH_CASES) {
        test::write_level("watch.lvl", test::rows_at_bottom(c.bottom), "S13");
        Level level;
        level.load_level("watch.lvl");
        level.time_left = c.seconds;
        level.players[1].alive = c.input1 != 0;
        PlayWatch watch;
        int status = PLAY_ON;
        while (status == PLAY_ON && watch.frames() < 2000) {
            watch.before(level);
            status = test::run_frame(level, c.input0, c.input1);
            watch.after(level);
        }
        EXPECT_EQ(watch.ending(level, status, false), c.ending) << c.what;
    }
}

TEST(EditPlayWatch, EscapeSaysHowFarThePlayTestGot)
{
    test::TempDir dir;
    test::write_test_media();
    test::write_level("watch.lvl", test::rows_at_bottom({"ASAAE", "TTTTT"}), "S");
    Level level;
    level.load_level("watch.lvl");
    PlayWatch watch;
    for (int i = 0; i < 3; ++i) {
        watch.before(level);
        test::run_frame(level, 0);
        watch.after(level);
    }
    EXPECT_EQ(watch.ending(level, GAME_OVER, true),
              "play-test: ended with Escape after 3 frames, score 0");
}

}  // namespace
