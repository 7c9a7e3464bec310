// Every shipped level can be finished: the recordings in tests/recordings play each one from the
// start to its exit, alone and for two, and the four one-player runs play one after the other
// through the game loop as a whole game. The same holds for every level a shipped campaign
// (campaigns/NAME/) brings, with its recording in tests/recordings/NAME/, and each such campaign
// plays through as a whole game from a folder of links made as the launcher makes it.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "app/game.h"
#include "campaign/campaign.h"
#include "campaign/play_dir.h"
#include "campaign/resolution.h"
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

struct LevelRun {
    std::string level;
    std::string recording;
};

// In the order the game plays them, each level with the recording named after it.
std::vector<LevelRun> one_player_runs()
{
    std::vector<LevelRun> runs;
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        runs.push_back({LEVEL_FILES[n], level_name(n) + ".rec"});
    }
    return runs;
}
const std::vector<LevelRun> ONE_PLAYER_RUNS = one_player_runs();

const std::string SHIPPED_CAMPAIGNS = SOURCE_DIR + "/campaigns";

bool brings(const Campaign &campaign, int level)
{
    return std::filesystem::exists(campaign.dir + "/" + level_name(level) + ".lvl");
}

// Every level file that a shipped campaign brings, played from where it lies, with the recording
// named after the campaign and the level.
std::vector<LevelRun> campaign_runs()
{
    std::vector<LevelRun> runs;
    for (const Campaign &campaign : campaigns_in(SHIPPED_CAMPAIGNS, true)) {
        for (int n = 0; n < LEVEL_COUNT; ++n) {
            if (brings(campaign, n)) {
                const std::string name = level_name(n);
                runs.push_back(
                    {campaign.dir + "/" + name + ".lvl", campaign.name + "/" + name + ".rec"});
            }
        }
    }
    return runs;
}

void PrintTo(const LevelRun &run, std::ostream *out)
{
    *out << run.recording;
}

// "grass01" for grass01.rec, "orchard_grass01" for orchard/grass01.rec.
std::string run_name(const testing::TestParamInfo<LevelRun> &info)
{
    std::string name = info.param.recording;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The score a recording gains on its own level, before the exit adds half of it.
unsigned gain_before_exit(const LevelRun &run)
{
    std::vector<recording::Frame> frames = recording_of(run.recording);
    if (frames.empty()) {
        return 0;
    }
    frames.pop_back();
    Level level;
    level.load_level(run.level.c_str());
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

class OnePlayerReplay : public testing::TestWithParam<LevelRun> {};

TEST_P(OnePlayerReplay, PlayerZeroAloneReachesTheExitWithTimeLeft)
{
    InRepository here;
    const std::vector<recording::Frame> frames = recording_of(GetParam().recording);
    ASSERT_FALSE(frames.empty());
    Level level;
    level.load_level(GetParam().level.c_str());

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
INSTANTIATE_TEST_SUITE_P(ShippedCampaigns, OnePlayerReplay, testing::ValuesIn(campaign_runs()),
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

namespace {

// The game loop itself, driven by its keys, in the working directory: one Level for all four
// files, the next loaded after each completed level, the score carried from one to the next, and
// the game over after the last. runs are the game's levels in order, with their recordings.
void play_whole_game(const std::vector<LevelRun> &runs)
{
    ASSERT_EQ(runs.size(), static_cast<size_t>(LEVEL_COUNT));
    unsigned gains[LEVEL_COUNT];
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        gains[n] = gain_before_exit(runs[n]);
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
    for (int n = 0; n < LEVEL_COUNT && game_went_on; ++n) {
        const std::vector<recording::Frame> frames = recording_of(runs[n].recording);
        ASSERT_FALSE(frames.empty());
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_EQ(session.level_index(), n) << runs[n].recording << " frame " << i;
            hold_keys(frames[i]);
            test::next_frame_due();
            game_went_on = session.pass();
            ++frames_played;
            const bool last_frame_of_game = n == LEVEL_COUNT - 1 && i + 1 == frames.size();
            ASSERT_EQ(game_went_on, !last_frame_of_game) << runs[n].recording << " frame " << i + 1;
        }
        expected_score += gains[n];
        expected_score += expected_score / 2;
        if (n < LEVEL_COUNT - 1) {
            EXPECT_EQ(session.level_index(), n + 1) << "after " << runs[n].recording;
            EXPECT_EQ(session.level().get_score(), expected_score) << "after " << runs[n].recording;
        }
    }
    hold_keys({0, 0});

    EXPECT_FALSE(game_went_on);
    EXPECT_EQ(session.frames(), frames_played);
    EXPECT_EQ(session.finish(), static_cast<int>(expected_score));
    destroy_bitmap(buffer);
}

}  // namespace

TEST(WholeGame, TheFourRecordingsInARowCarryTheScoreAndEndTheGame)
{
    InRepository here;
    play_whole_game(ONE_PLAYER_RUNS);
}

// A campaign plays as the launcher plays it: the game runs in a folder whose media/ holds a link
// for each data file, to the campaign's own or else the shipped one. Each level the campaign
// brings is played with its own recording, each other with the shipped level's. A campaign that
// brings no level plays the shipped game, which the test above plays.
TEST(WholeGame, EveryShippedCampaignPlaysThroughAsOneGame)
{
    for (const Campaign &campaign : campaigns_in(SHIPPED_CAMPAIGNS, true)) {
        SCOPED_TRACE("campaign " + campaign.name);
        std::vector<LevelRun> runs;
        bool brings_a_level = false;
        for (int n = 0; n < LEVEL_COUNT; ++n) {
            const std::string own = campaign.name + "/" + level_name(n) + ".rec";
            runs.push_back({LEVEL_FILES[n], brings(campaign, n) ? own : level_name(n) + ".rec"});
            brings_a_level = brings_a_level || brings(campaign, n);
        }
        if (!brings_a_level) {
            continue;
        }
        test::TempDir play_dir;
        ASSERT_EQ(build_play_media(play_dir.path(),
                                   resolve_campaign(campaign.dir, SOURCE_DIR + "/media")),
                  "");
        play_whole_game(runs);
    }
}
