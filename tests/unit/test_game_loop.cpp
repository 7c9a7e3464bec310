// The game loop, one pass at a time: frame pacing by ticks, the keys it samples and when, and the
// chain of the four level files. Each test plays in a temporary directory with test media and
// four tiny levels in which player 0 starts on the ground with the exit a few steps to the right.
//
// Keys are held by writing key[] directly, which holds while nothing calls poll_keyboard (that
// would switch the keyboard to polling, and every poll would overwrite key[]). The program runs on
// an X server of its own where no other window takes the focus, so no focus change releases
// them either. The key presses that make the loop sample go through simulate_keypress.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/level_order.h"
#include "core/ticks.h"
#include "shell/key_bindings.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

struct LevelFile {
    const char *path;
    const char *row;  // the row the players stand in; ground below it, air above
};

// Only the first level has a banana (100 points); every exit adds half of the score.
const LevelFile LEVELS[LEVEL_COUNT] = {
    {LEVEL_FILES[0], "SBE"},
    {LEVEL_FILES[1], "SAAE"},
    {LEVEL_FILES[2], "SAAAE"},
    {LEVEL_FILES[3], "SAAAAE"},
};

// The row as the loader leaves it: every marker becomes air.
std::string loaded_row(const LevelFile &level)
{
    std::string row = level.row;
    for (char &c : row) {
        if (c == 'S' || c == 'B') {
            c = 'A';
        }
    }
    return row;
}

void release_all_keys()
{
    for (const KeyBinding &binding : KEY_BINDINGS) {
        key[binding.scancode] = 0;
    }
    key[KEY_ESC] = 0;
    key[KEY_F10] = 0;
}

// A key press in the keyboard buffer: from then on the loop samples key[] on every pass.
void press(int scancode)
{
    simulate_keypress(scancode << 8);
}

class GameLoop : public testing::Test {
protected:
    void SetUp() override
    {
        test::write_test_media();
        for (const LevelFile &level : LEVELS) {
            const std::string row = level.row;
            test::write_level(level.path, test::rows_at_bottom({row, std::string(row.size(), 'L')}),
                              "SB");
        }
        release_all_keys();
        clear_keybuf();
        ticks = 5000;
        buffer = create_bitmap(SCREEN_W, SCREEN_H);
    }

    void TearDown() override
    {
        release_all_keys();
        clear_keybuf();
        destroy_bitmap(buffer);
    }

    // Advances ticks so that a frame is due, then runs one pass.
    bool frame_pass(GameSession &session)
    {
        test::next_frame_due();
        return session.pass();
    }

    test::TempDir dir;
    BITMAP *buffer = nullptr;
};

TEST_F(GameLoop, FrameRunsWhenElevenTicksHavePassed)
{
    struct Step {
        int ticks_since_start;
        int frames;
    };
    // The first frame is due 11 ticks after set-up; each next one 11 ticks after the previous
    // one began, and a late frame is not caught up.
    const Step steps[] = {
        {0, 0},   {10, 0},  {11, 1},  {12, 1},  {21, 1},  {22, 2},
        {100, 3}, {101, 3}, {110, 3}, {111, 4}, {111, 4}, {122, 5},
    };
    const int start = ticks;
    GameSession session(buffer);
    for (const Step &step : steps) {
        ticks = start + step.ticks_since_start;
        EXPECT_TRUE(session.pass());
        EXPECT_EQ(session.frames(), step.frames) << "at " << step.ticks_since_start << " ticks";
    }
}

TEST_F(GameLoop, EscapeOnAPassWithoutFrameEndsTheGame)
{
    GameSession session(buffer);
    ASSERT_TRUE(frame_pass(session));
    key[KEY_ESC] = 1;
    press(KEY_ESC);
    EXPECT_FALSE(session.pass());
    EXPECT_EQ(session.frames(), 1);
}

TEST_F(GameLoop, FrameOnTheSamePassOverridesEscape)
{
    GameSession session(buffer);
    key[KEY_ESC] = 1;
    press(KEY_ESC);
    EXPECT_TRUE(frame_pass(session)) << "the frame's status replaces the Escape";
    EXPECT_EQ(session.frames(), 1);
    EXPECT_FALSE(session.pass()) << "Escape still down on the next pass without a frame";
    EXPECT_EQ(session.frames(), 1);
}

TEST_F(GameLoop, HeldKeysDoNothingBeforeTheFirstKeyPress)
{
    // A press from before the game is thrown away by the set-up.
    press(KEY_RIGHT);
    GameSession session(buffer);
    key[KEY_RIGHT] = 1;
    key[KEY_D] = 1;
    key[KEY_ESC] = 1;
    const int x = session.level().players[0].get_x();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame_pass(session));
    }
    EXPECT_EQ(session.inputs()[0], 0);
    EXPECT_EQ(session.inputs()[1], 0);
    EXPECT_EQ(session.level().players[0].get_x(), x);

    key[KEY_ESC] = 0;
    press(KEY_UP);
    EXPECT_TRUE(frame_pass(session));
    EXPECT_EQ(session.inputs()[0], INPUT_RIGHT);
    EXPECT_EQ(session.inputs()[1], INPUT_RIGHT);
    EXPECT_GT(session.level().players[0].get_x(), x) << "the input reached the level";
}

TEST_F(GameLoop, EachSamplingStartsFromNothing)
{
    GameSession session(buffer);
    key[KEY_RIGHT] = 1;
    key[KEY_UP] = 1;
    key[KEY_LCONTROL] = 1;
    press(KEY_RIGHT);
    session.pass();
    EXPECT_EQ(session.inputs()[0], INPUT_RIGHT | INPUT_JUMP);
    EXPECT_EQ(session.inputs()[1], INPUT_FIRE);

    key[KEY_RIGHT] = 0;
    session.pass();
    EXPECT_EQ(session.inputs()[0], INPUT_JUMP) << "a released key loses its bit at once";
    EXPECT_EQ(session.inputs()[1], INPUT_FIRE);

    key[KEY_UP] = 0;
    key[KEY_LCONTROL] = 0;
    session.pass();
    EXPECT_EQ(session.inputs()[0], 0);
    EXPECT_EQ(session.inputs()[1], 0);

    // Without a key press in the buffer nothing is sampled: the words stay as they were.
    key[KEY_LEFT] = 1;
    key[KEY_A] = 1;
    session.pass();
    EXPECT_EQ(session.inputs()[0], INPUT_LEFT);
    clear_keybuf();
    key[KEY_LEFT] = 0;
    key[KEY_W] = 1;
    session.pass();
    EXPECT_EQ(session.inputs()[0], INPUT_LEFT);
    EXPECT_EQ(session.inputs()[1], INPUT_LEFT);
}

TEST_F(GameLoop, KeyBindingsOfBothPlayers)
{
    struct Binding {
        int scancode;
        int input0;
        int input1;
    };
    const Binding bindings[] = {
        {KEY_LEFT, INPUT_LEFT, 0},
        {KEY_RIGHT, INPUT_RIGHT, 0},
        {KEY_UP, INPUT_JUMP, 0},
        {KEY_ENTER, INPUT_FIRE, 0},
        {KEY_A, 0, INPUT_LEFT},
        {KEY_D, 0, INPUT_RIGHT},
        {KEY_W, 0, INPUT_JUMP},
        {KEY_LCONTROL, 0, INPUT_FIRE},
        // Keys of no binding set nothing.
        {KEY_DOWN, 0, 0},
        {KEY_S, 0, 0},
        {KEY_RCONTROL, 0, 0},
        {KEY_SPACE, 0, 0},
    };
    GameSession session(buffer);
    press(KEY_SPACE);
    for (const Binding &binding : bindings) {
        key[binding.scancode] = 1;
        session.pass();
        key[binding.scancode] = 0;
        EXPECT_EQ(session.inputs()[0], binding.input0) << "scancode " << binding.scancode;
        EXPECT_EQ(session.inputs()[1], binding.input1) << "scancode " << binding.scancode;
    }

    for (const KeyBinding &binding : KEY_BINDINGS) {
        key[binding.scancode] = 1;
    }
    session.pass();
    const int all = INPUT_LEFT | INPUT_RIGHT | INPUT_JUMP | INPUT_FIRE;
    EXPECT_EQ(session.inputs()[0], all);
    EXPECT_EQ(session.inputs()[1], all);
}

TEST_F(GameLoop, F10SavesAScreenshotOnEverySampledPass)
{
    GameSession session(buffer);
    key[KEY_F10] = 1;
    session.pass();
    EXPECT_FALSE(std::filesystem::exists("screenshot.tga")) << "no key press, no sampling";

    press(KEY_F10);
    for (int i = 0; i < 4; ++i) {
        // Passes with and without a frame alike.
        if (i % 2 == 0) {
            session.pass();
        } else {
            frame_pass(session);
        }
        EXPECT_TRUE(std::filesystem::exists("screenshot.tga")) << "pass " << i;
        std::filesystem::remove("screenshot.tga");
    }
    key[KEY_F10] = 0;
    session.pass();
    EXPECT_FALSE(std::filesystem::exists("screenshot.tga"));
}

TEST_F(GameLoop, FrameThatEndsTheGameEndsTheLoop)
{
    GameSession session(buffer);
    ASSERT_TRUE(frame_pass(session));
    session.level().time_left = 0.05;
    EXPECT_FALSE(frame_pass(session));
    EXPECT_EQ(session.frames(), 2);
}

TEST_F(GameLoop, CompletedFilesLoadTheNextIntoTheSameLevel)
{
    GameSession session(buffer);
    Level *const level = &session.level();
    EXPECT_EQ(level->rows[13], loaded_row(LEVELS[0]));
    key[KEY_RIGHT] = 1;
    press(KEY_RIGHT);

    const test::Rgb exit_colour = test::tile_colour('E');
    int index = 0;
    bool playing = true;
    for (int pass = 0; pass < 200 && playing; ++pass) {
        playing = frame_pass(session);
        ASSERT_EQ(&session.level(), level);
        if (session.level_index() != index) {
            ASSERT_EQ(session.level_index(), index + 1) << "one file at a time";
            index = session.level_index();
            EXPECT_EQ(level->rows[13], loaded_row(LEVELS[index]));
            // The completing frame was drawn before the next file came in: it still shows the
            // exit of the file just completed, where the new one has none.
            const int exit_x = 32 * (static_cast<int>(strlen(LEVELS[index - 1].row)) - 1);
            EXPECT_TRUE(test::same(test::pixel(buffer, exit_x + 28, 418), exit_colour));
            EXPECT_TRUE(test::same(test::pixel(screen, exit_x + 28, 418), exit_colour));
        }
    }
    EXPECT_FALSE(playing) << "completing the last file ends the game";
    EXPECT_EQ(session.level_index(), 3);
    EXPECT_EQ(level->rows[13], loaded_row(LEVELS[3])) << "nothing is loaded after the last file";
    // 100 for the banana, then half of the score at each of the four exits: 150, 225, 337, 505.
    EXPECT_EQ(session.finish(), 505);
}

TEST_F(GameLoop, FinishReturnsTheScoreAndEmptiesTheKeyboardBuffer)
{
    GameSession session(buffer);
    ASSERT_TRUE(frame_pass(session));
    session.level().score = 1234;
    press(KEY_SPACE);
    EXPECT_EQ(session.finish(), 1234);
    EXPECT_FALSE(keypressed());
}

}  // namespace
