// Every shipped level can be finished: the recordings in tests/recordings play each one from the
// start to its exit, alone and for two, and the four one-player runs play one after the other
// through the game loop as a whole game.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "app/game.h"
#include "core/level_order.h"
#include "shell/key_bindings.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

const std::string SOURCE_DIR = PEELRUN_SOURCE_DIR;

// Level finds media/ from the working directory, so the shipped levels are played from the
// repository itself.
class InRepository {
public:
    InRepository()
    {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) != nullptr) {
            previous_ = here;
        }
        EXPECT_EQ(chdir(SOURCE_DIR.c_str()), 0) << SOURCE_DIR;
    }
    ~InRepository()
    {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
            ADD_FAILURE() << "cannot go back to " << previous_;
        }
    }

private:
    std::string previous_;
};

std::vector<recording::Frame> recording_of(const std::string &name)
{
    std::vector<recording::Frame> frames;
    std::string error;
    EXPECT_TRUE(recording::load(SOURCE_DIR + "/tests/recordings/" + name, frames, error)) << error;
    return frames;
}

struct Run {
    const char *level;
    std::string recording;
};

// In the order the game plays them, each level with the recording named after it.
std::vector<Run> one_player_runs()
{
    std::vector<Run> runs;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        runs.push_back({LEVEL_FILES[n], level_name(n) + ".rec"});
    }
    return runs;
}
const std::vector<Run> ONE_PLAYER_RUNS = one_player_runs();

void PrintTo(const Run &run, std::ostream *out)
{
    *out << run.recording;
}

std::string run_name(const testing::TestParamInfo<Run> &info)
{
    const std::string name = info.param.recording;
    return name.substr(0, name.find('.'));
}

// The score a recording gains on its own level, before the exit adds half of it.
unsigned gain_before_exit(const Run &run)
{
    std::vector<recording::Frame> frames = recording_of(run.recording);
    if (frames.empty()) {
        return 0;
    }
    frames.pop_back();
    Level level;
    level.load_level(run.level);
    test::run_frames(level, frames);
    return level.score;
}

// The game loop's keys for one frame of a recording.
void hold_keys(const recording::Frame &frame)
{
    const int words[2] = {frame.first, frame.second};
    for (const KeyBinding &binding : KEY_BINDINGS) {
        key[binding.scancode] = (words[binding.player] & binding.input) != 0 ? 1 : 0;
    }
}

}  // namespace

class OnePlayerReplay : public testing::TestWithParam<Run> {};

TEST_P(OnePlayerReplay, PlayerZeroAloneReachesTheExitWithTimeLeft)
{
    InRepository here;
    const std::vector<recording::Frame> frames = recording_of(GetParam().recording);
    ASSERT_FALSE(frames.empty());
    Level level;
    level.load_level(GetParam().level);

    const std::vector<int> statuses = test::run_frames(level, frames);

    // The frame driver stops at the first frame that does not play on: it must be the last.
    ASSERT_EQ(statuses.size(), frames.size());
    EXPECT_EQ(statuses.back(), LEVEL_COMPLETE);
    EXPECT_GT(level.time_left, 0.0);
    EXPECT_TRUE(level.players[0].alive);
    EXPECT_FALSE(level.players[1].alive);

    // The next level's recording starts from player 0 as this one leaves it: walking, with its
    // own speed, jump and look, and not stunned.
    const Player &p = level.players[0];
    EXPECT_FALSE(p.in_air);
    EXPECT_FALSE(p.bananized);
    EXPECT_EQ(p.get_img(), IMG_PLAYER);
    EXPECT_EQ(p.speed, p.base_speed);
    EXPECT_EQ(p.jump, p.base_jump);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, OnePlayerReplay, testing::ValuesIn(ONE_PLAYER_RUNS),
                         run_name);

TEST(TwoPlayerReplay, PlayerOneJoinsOnTheReviveTileAndBothFinishAlive)
{
    InRepository here;
    const std::vector<recording::Frame> frames = recording_of("grass01_two_players.rec");
    ASSERT_FALSE(frames.empty());
    Level level;
    level.load_level("media/grass01.lvl");

    size_t joined_at = 0;
    bool called_in_on_the_reviver = false;
    size_t frames_out_after_joining = 0;
    int status = PLAY_ON;
    size_t played = 0;
    while (played < frames.size() && status == PLAY_ON) {
        const recording::Frame &frame = frames[played];
        Env env;
        level.get_env(env, level.players[0].get_x(), level.players[0].get_y());
        const bool fire_on_reviver = (frame.first & INPUT_FIRE) && env[1][1] == TILE_REVIVE;
        const bool was_out = !level.players[1].alive;

        status = test::run_frames(level, {frame}).back();
        ++played;

        if (was_out && level.players[1].alive && joined_at == 0) {
            joined_at = played;
            called_in_on_the_reviver = fire_on_reviver &&
                                       level.players[1].get_x() == level.players[0].get_x() &&
                                       level.players[1].get_y() == level.players[0].get_y();
        } else if (joined_at > 0 && !level.players[1].alive) {
            ++frames_out_after_joining;
        }
    }

    ASSERT_GT(joined_at, 0u) << "player 1 never came in";
    EXPECT_TRUE(called_in_on_the_reviver) << "frame " << joined_at;
    EXPECT_EQ(frames_out_after_joining, 0u);
    EXPECT_EQ(played, frames.size());
    EXPECT_EQ(status, LEVEL_COMPLETE);
    EXPECT_GT(level.time_left, 0.0);
    EXPECT_TRUE(level.players[0].alive);
    EXPECT_TRUE(level.players[1].alive);
}

// The game loop itself, driven by its keys: one Level for all four files, the next loaded after
// each completed level, the score carried from one to the next, and the game over after the last.
TEST(WholeGame, TheFourRecordingsInARowCarryTheScoreAndEndTheGame)
{
    InRepository here;
    unsigned gains[4];
    for (int n = 0; n < 4; ++n) {
        gains[n] = gain_before_exit(ONE_PLAYER_RUNS[n]);
    }

    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_NE(buffer, nullptr);
    GameSession session(buffer);
    // The loop samples the keys only once a key press waits in the keyboard buffer, which it
    // never empties during play.
    simulate_keypress(KEY_RIGHT << 8);

    unsigned expected_score = 0;
    int frames_played = 0;
    bool game_went_on = true;
    for (int n = 0; n < 4 && game_went_on; ++n) {
        const std::vector<recording::Frame> frames = recording_of(ONE_PLAYER_RUNS[n].recording);
        ASSERT_FALSE(frames.empty());
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(session.level_index(), n) << ONE_PLAYER_RUNS[n].recording << " frame " << i;
            hold_keys(frames[i]);
            test::next_frame_due();
            game_went_on = session.pass();
            ++frames_played;
            const bool last_frame_of_game = n == 3 && i + 1 == frames.size();
            ASSERT_EQ(game_went_on, !last_frame_of_game)
                << ONE_PLAYER_RUNS[n].recording << " frame " << i + 1;
        }
        expected_score += gains[n];
        expected_score += expected_score / 2;
        if (n < 3) {
            EXPECT_EQ(session.level_index(), n + 1) << "after " << ONE_PLAYER_RUNS[n].recording;
            EXPECT_EQ(session.level().get_score(), expected_score)
                << "after " << ONE_PLAYER_RUNS[n].recording;
        }
    }
    hold_keys({0, 0});

    EXPECT_FALSE(game_went_on);
    EXPECT_EQ(session.frames(), frames_played);
    EXPECT_EQ(session.finish(), static_cast<int>(expected_score));
    destroy_bitmap(buffer);
}
