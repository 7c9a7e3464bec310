// Player movement: jumps, falls, landings, walls, the deadly tiles and the banana stun. Single
// steps are driven with a hand-filled neighbourhood; whole jumps and falls run on a small level
// through Level::update, so that the neighbourhood follows the player as the game fills it.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "actors/player.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// A living, grounded player at the given offsets of the cell in column 5, row 10.
Player player_at(int x_offset, int y_offset)
{
    // Cells are 32 pixels on a side, so offset 16 is the middle of one: player_at(16, 16) puts the
    // player at x 176, y 336. Only alive and the position are set here; tests of airborne steps
    // set in_air and vel_y themselves afterwards.
    Player player;
    player.alive = true;
    player.set_position(5 * 32 + x_offset, 10 * 32 + y_offset);
    return player;
}

// A level of the given fifteen rows in a temporary directory, without media.
class Stage {
public:
    explicit Stage(const std::vector<std::string> &rows, const std::string &markers = "S")
    {
        // The level file has to be on disk before load_level reads it under the same name.
        test::write_level("media/t.lvl", rows, markers);
        level.load_level("media/t.lvl");
        // Attached after the load, so sounds records only what is played from here on. The lambda
        // holds this, so a Stage must not be copied or moved: the listener would go on writing to
        // the old object.
        level.sound_listener = [this](int code) { sounds.push_back(code); };
    }

    // One frame as the game loop paces it, with player 0's input word.
    int frame(int input0) { return test::run_frame(level, input0); }

    Player &player() { return level.players[0]; }

    // Declared before level, so the directory exists before the constructor body writes into it
    // and is destroyed only after the level.
    test::TempDir dir;
    Level level;
    // Sound codes in the order they were played. Nothing clears the list, so a test sees the whole
    // run since the load.
    std::vector<int> sounds;
};

// Gives a map of nothing but air, as a base in which a test replaces single rows. A replacement
// must have the same width, or the rows of the level no longer line up.
std::vector<std::string> air_rows(size_t width)
{
    return std::vector<std::string>(MAP_ROWS, std::string(width, 'A'));
}

}  // namespace

TEST(PlayerJump, RisesSixtyFourPixelsAndLandsWhereItStarted)
{
    // Ground below the start, two free rows above it and a ceiling above those: the jump just
    // fits under it.
    std::vector<std::string> rows = air_rows(3);
    rows[10] = "LLL";
    rows[13] = "ASA";
    rows[14] = "TTT";
    Stage stage(rows);
    const int start_y = stage.player().get_y();
    ASSERT_EQ(start_y, 13 * 32 + 16);

    // The first call only starts the jump with speed 15 and does not move. Each later call moves
    // by the speed and then takes 2 off it: 15 + 13 + ... + 1 = 64 pixels up in eight calls, then
    // 1 + 3 + ... + 15 = 64 down in eight more, which makes 17 entries.
    const int expected[] = {0,   -15, -28, -39, -48, -55, -60, -63, -64,
                            -63, -60, -55, -48, -39, -28, -15, 0};
    const int frames = static_cast<int>(std::size(expected));
    for (int k = 0; k < frames; ++k) {
        ASSERT_EQ(stage.frame(INPUT_JUMP), PLAY_ON);
        EXPECT_EQ(stage.player().get_y() - start_y, expected[k]) << "after call " << k + 1;
        // Only the last call lands. It starts at offset 1 of row 13 with speed -15, and 1 + 15 =
        // 16 is past the limit of 15, so the ground in row 14 stops the fall.
        EXPECT_EQ(stage.player().in_air, k + 1 < frames) << "after call " << k + 1;
    }
    EXPECT_EQ(stage.player().get_x(), 48);
    EXPECT_TRUE(stage.player().alive);
    // Held jump starts one jump only: the calls in the air do not start another.
    EXPECT_EQ(stage.sounds, std::vector<int>{SND_JUMP});
}

TEST(PlayerJump, HeadBumpUnderALowCeilingFallsBackOntoTheStartTile)
{
    std::vector<std::string> rows = air_rows(3);
    rows[11] = "LLL";
    rows[13] = "ASA";
    rows[14] = "TTT";
    Stage stage(rows);

    const int row12_top = 12 * 32;
    // The fourth call would move from 404 by 11 to 393, offset 9 of row 12. That is less than 16
    // under a closed cell, so the player is put on offset 14, y 398, with speed 0. The fifth call
    // therefore moves by 0 and repeats 398, and the fall then grows by 2 a call: 400, 404, 410,
    // 418, 428. The last step of 12 would reach 440 and is cut to the landing height, 432.
    const int expected[] = {432, 417, 404, row12_top + 14, 398, 400, 404, 410, 418, 428, 432};
    for (size_t k = 0; k < std::size(expected); ++k) {
        // Jump is given in the first call only, so what follows depends on the speed alone.
        stage.frame(k == 0 ? INPUT_JUMP : 0);
        EXPECT_EQ(stage.player().get_y(), expected[k]) << "after call " << k + 1;
        if (k == 3) {
            EXPECT_EQ(stage.player().vel_y, 0) << "right after the bump";
        }
    }
    EXPECT_FALSE(stage.player().in_air);
    EXPECT_TRUE(stage.player().alive);
}

// Falls long enough to reach the capped speed: the landing must still happen on top of the
// ground, never inside the solid row under it.
TEST(PlayerJump, LongFallsLandOnTopOfTheGround)
{
    // Without a cap the steps 1, 3, 5 and so on would pass 32 pixels from the 17th on, more than a
    // whole cell, and a fall could skip a row without ever testing the cell below it.
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        std::vector<int> inputs;  // then no input
        int landing_x, landing_y;
    };
    std::vector<std::string> ledge = air_rows(12);
    ledge[3] = "ASAAAAAAAAAA";
    ledge[4] = "TTAAAAAAAAAA";
    ledge[14] = "TTTTTTTTTTTT";  // the bottom row: 'X' lies below it
    std::vector<std::string> top = air_rows(5);
    // From y 48 the jump goes to 33, then 20, and the next step of 11 would reach 9, less than 16
    // in row 0, so the edge of the map stops it like a ceiling. Two sideways steps carry x from 48
    // to 68, into column 2, above the single floor tile of row 10.
    top[1] = "ASAAA";
    top[2] = "ATAAA";
    top[10] = "AATAA";  // a floor one tile thick
    top[14] = "TTTTT";
    const Case cases[] = {
        {"jump off a ledge on row 3 onto the bottom row",
         ledge,
         {INPUT_JUMP | INPUT_RIGHT, INPUT_RIGHT, INPUT_RIGHT, INPUT_RIGHT},
         78,
         13 * 32 + 16},
        {"bump into the top of the map, fall onto a floor on row 10",
         top,
         {INPUT_JUMP | INPUT_RIGHT, INPUT_RIGHT, INPUT_RIGHT},
         68,
         9 * 32 + 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.rows);
        // Forty frames are more than either fall needs, so the checks after the loop also show
        // that the player stays where it landed.
        for (int k = 0; k < 40; ++k) {
            stage.frame(k < static_cast<int>(c.inputs.size()) ? c.inputs[k] : 0);
            // Never inside the solid row under the landing cell, not even for one frame.
            ASSERT_LE(stage.player().get_y() / 32, c.landing_y / 32) << "frame " << k + 1;
        }
        EXPECT_EQ(stage.player().get_x(), c.landing_x);
        EXPECT_EQ(stage.player().get_y(), c.landing_y);
        EXPECT_FALSE(stage.player().in_air);
        EXPECT_TRUE(stage.player().alive);
    }
}

// One airborne step at the bounds: a step that would leave the cell toward a closed cell bumps
// or lands; one that stays inside the cell goes on.
TEST(PlayerJump, AirborneStepBumpsOrLandsOnlyWhenItWouldLeaveTheCell)
{
    // A rising step bumps when its new offset would be below 16, and a falling step lands when it
    // would be above 15, in both cases only if the cell ahead is not air. A bump sets offset 14
    // and speed 0 and leaves the player in the air; a landing sets offset 16 and speed 0. Other
    // steps move by vel_y and then lower it by 2. Water closes the way up just as ground does,
    // although it is not solid.
    struct Case {
        const char *name;
        int y_offset, vel_y;
        char cell;  // above when rising, below when falling
        int y_offset_after, vel_y_after;
        bool in_air_after;
    };
    const Case cases[] = {
        {"rising under ground, reaching offset 15", 20, 5, 'L', 14, 0, true},
        {"rising under ground, staying at offset 16", 21, 5, 'L', 16, 3, true},
        {"rising under water", 20, 5, 'W', 14, 0, true},
        {"rising under air", 20, 5, 'A', 15, 3, true},
        {"falling onto ground, reaching offset 15", 0, -15, 'T', 15, -17, true},
        {"falling onto ground, passing offset 15", 1, -15, 'T', 16, 0, false},
        {"falling over air", 1, -15, 'E', 16, -17, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char env[3][3];
        std::vector<std::string> picture = {"AAA", "AAA", "AAA"};
        // Row 0 of the picture is above the player and row 2 below. Only the middle cell on the
        // side of the movement changes, so no other cell can decide the result.
        picture[c.vel_y > 0 ? 0 : 2][1] = c.cell;
        test::fill_env(env, picture);
        Player player = player_at(16, c.y_offset);
        player.in_air = true;
        player.vel_y = c.vel_y;
        EXPECT_EQ(player.update(env, 0), 0);
        EXPECT_EQ(player.get_y(), 10 * 32 + c.y_offset_after);
        EXPECT_EQ(player.vel_y, c.vel_y_after);
        EXPECT_EQ(player.in_air, c.in_air_after);
        EXPECT_TRUE(player.alive);
    }
}

// A step is 10 pixels. A right step beside a wall may end on 16, but going past it sets the player
// back to 15: 6 + 10 = 16 stays, while 7 + 10 = 17 becomes 15. A left step is stopped at 16
// itself: 25 - 10 = 15 becomes 16.
TEST(PlayerWalk, WallsStopTheLeftStepAtSixteenAndTheRightStepAtFifteen)
{
    struct Case {
        const char *name;
        std::vector<std::string> picture;
        int start_offset;
        int input;
        int end_offset;
    };
    const std::vector<std::string> wall_right = {"AAA", "AAL", "TTT"};
    const std::vector<std::string> wall_left = {"AAA", "LAA", "TTT"};
    const Case cases[] = {
        {"right, ends exactly on 16", wall_right, 6, INPUT_RIGHT, 16},
        {"right, would pass 16", wall_right, 7, INPUT_RIGHT, 15},
        {"right, from 16", wall_right, 16, INPUT_RIGHT, 15},
        {"right, from 15 stays", wall_right, 15, INPUT_RIGHT, 15},
        {"left, ends exactly on 16", wall_left, 26, INPUT_LEFT, 16},
        {"left, would pass 16", wall_left, 25, INPUT_LEFT, 16},
        {"left, from 16 stays", wall_left, 16, INPUT_LEFT, 16},
        {"left wall does not stop a right step", wall_left, 16, INPUT_RIGHT, 26},
        {"right wall does not stop a left step", wall_right, 16, INPUT_LEFT, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char env[3][3];
        test::fill_env(env, c.picture);
        Player player = player_at(c.start_offset, 16);
        EXPECT_EQ(player.update(env, c.input), 0);
        EXPECT_EQ(player.get_x(), 5 * 32 + c.end_offset);
        EXPECT_EQ(player.get_y(), 10 * 32 + 16);
        EXPECT_FALSE(player.in_air);
    }
}

// Holding right against a wall moves the player back one pixel once: 6 goes to 16, the next call
// would reach 26 and gives 15, and from 15 the attempt at 25 gives 15 again.
TEST(PlayerWalk, RightWallAtOffsetSixThenBackToFifteenWhereItStays)
{
    char env[3][3];
    test::fill_env(env, {"AAA", "AAL", "TTT"});
    Player player = player_at(6, 16);
    const int expected[] = {16, 15, 15, 15};
    for (int offset : expected) {
        player.update(env, INPUT_RIGHT);
        EXPECT_EQ(player.get_x() - 5 * 32, offset);
    }
}

// The left step runs first and the right step undoes it, 16 to 6 to 16, but both still test the
// ground beside the player. Air at either lower corner lifts the player even though x ends
// unchanged and there is ground right below.
TEST(PlayerWalk, LeftAndRightTogetherCancelAndEitherSideCanLift)
{
    struct Case {
        std::string below;
        bool in_air;
    };
    const Case cases[] = {
        {"TTT", false}, {"ATT", true},  {"TTA", true},
        {"ATA", true},  {"WTV", false},  // not air: no lift
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.below);
        char env[3][3];
        test::fill_env(env, {"AAA", "AAA", c.below});
        Player player = player_at(16, 16);
        EXPECT_EQ(player.update(env, INPUT_LEFT | INPUT_RIGHT), 0);
        EXPECT_EQ(player.get_x(), 5 * 32 + 16);
        EXPECT_EQ(player.in_air, c.in_air);
    }
}

TEST(PlayerWalk, LeftWallThatStopsThePlayerSkipsTheRightInput)
{
    char env[3][3];
    test::fill_env(env, {"AAA", "LAA", "TTA"});
    // From offset 20 the left step would reach 10, so the wall puts the player on 16. A right step
    // after that would have ended on 26.
    Player player = player_at(20, 16);
    EXPECT_EQ(player.update(env, INPUT_LEFT | INPUT_RIGHT), 0);
    EXPECT_EQ(player.get_x(), 5 * 32 + 16);
    // Had the right step run, air below-right would have lifted the player.
    EXPECT_FALSE(player.in_air);
}

// Water top below a walking player is not air, so it does not lift, and it kills only on a
// landing. Eight steps of 10 take x from 16 to 96, across all three water columns' edges.
TEST(PlayerWalk, WalkingOverWaterTopStaysGroundedAndAlive)
{
    std::vector<std::string> rows = air_rows(4);
    rows[13] = "SAAA";
    rows[14] = "TVVV";
    Stage stage(rows);
    for (int k = 0; k < 8; ++k) {
        ASSERT_EQ(stage.frame(INPUT_RIGHT), PLAY_ON);
    }
    EXPECT_EQ(stage.player().get_x(), 16 + 80);
    EXPECT_EQ(stage.player().get_y(), 13 * 32 + 16);
    EXPECT_FALSE(stage.player().in_air);
    EXPECT_TRUE(stage.player().alive);
}

TEST(PlayerWalk, WalkingOffAnEdgeLandsAgainUntilTheCentreCrossesThenFalls)
{
    std::vector<std::string> rows = air_rows(5);
    rows[12] = "ASAAA";
    rows[13] = "TTAAA";
    rows[14] = "TTTTT";
    Stage stage(rows);
    struct Step {
        int input;
        int x, y;
        bool in_air;
    };
    // A lift leaves the speed at 0 and offset 16 is already past 15, so the second call lands at
    // once on the ground of column 1, then steps to x 68 in column 2 and is lifted again. With air
    // below, the calls after it fall by 0, 2, 4, 6, 8 and 10, and the last, from offset 14 of row
    // 13, would move 12 and lands on 432.
    const Step steps[] = {
        {INPUT_RIGHT, 58, 400, true},  // lifted, still over its own tile
        {INPUT_RIGHT, 68, 400, true},  // landed again on the spot, then stepped over the gap
        {0, 68, 400, true},           {0, 68, 402, true}, {0, 68, 406, true},  {0, 68, 412, true},
        {0, 68, 420, true},           {0, 68, 430, true}, {0, 68, 432, false},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE("call " + std::to_string(k + 1));
        stage.frame(steps[k].input);
        EXPECT_EQ(stage.player().get_x(), steps[k].x);
        EXPECT_EQ(stage.player().get_y(), steps[k].y);
        EXPECT_EQ(stage.player().in_air, steps[k].in_air);
    }
    EXPECT_TRUE(stage.player().alive);
}

// A cell that is not air ends the fall, whether it holds the player or not. The fatal ones, V and
// X, still put the player on offset 16 with speed 0, but clear alive and make update return -1.
TEST(PlayerLanding, OnWaterTopOrOutsideTheMapKills)
{
    struct Case {
        char below;
        int result;
        bool alive;
    };
    const Case cases[] = {
        {'T', 0, true}, {'L', 0, true},   {'W', 0, true},
        {'S', 0, true}, {'V', -1, false}, {'X', -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("below ") + c.below);
        char env[3][3];
        // Replaces the middle character by the code under test; the ground on both sides stays the
        // same for each case.
        test::fill_env(env, {"AAA", "AAA", std::string("TxT").replace(1, 1, 1, c.below)});
        Player player = player_at(16, 10);
        player.in_air = true;
        player.vel_y = -8;  // 10 + 8 is more than 15: this step lands
        EXPECT_EQ(player.update(env, 0), c.result);
        EXPECT_EQ(player.alive, c.alive);
        EXPECT_EQ(player.get_y(), 10 * 32 + 16);
        EXPECT_FALSE(player.in_air);
        EXPECT_EQ(player.vel_y, 0);
    }
}

TEST(PlayerLanding, FallingThroughAGapInTheBottomRowDiesOnItsCentre)
{
    std::vector<std::string> rows = air_rows(3);
    rows[13] = "SAA";
    rows[14] = "TAT";
    Stage stage(rows);
    bool died = false;
    // The loop stops in the frame of the death, so that the position checked below is the one the
    // player died at. Two right steps lead from x 16 to 36, over the gap, and the fall needs seven
    // more calls, well inside the limit of 20.
    for (int k = 0; k < 20 && !died; ++k) {
        stage.frame(k < 2 ? INPUT_RIGHT : 0);
        died = !stage.player().alive;
    }
    ASSERT_TRUE(died);
    EXPECT_EQ(stage.player().get_x(), 36);
    EXPECT_EQ(stage.player().get_y(), 14 * 32 + 16);
    EXPECT_FALSE(stage.player().in_air);
}

// A jump needs air above, not merely a cell that is not solid: water and the start tile refuse it
// too. A refused jump falls through to the walking code, so the right input moves x from 16 to 26
// in the same call.
TEST(PlayerJump, StartsOnlyUnderAnAirCellOtherwiseWalksAsUsual)
{
    struct Case {
        char above;
        bool jumps;
    };
    const Case cases[] = {
        {'A', true},  {'E', true},  {'M', true},  {'L', false}, {'T', false},
        {'X', false}, {'W', false}, {'V', false}, {'S', false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("above ") + c.above);
        char env[3][3];
        test::fill_env(env, {std::string("AxA").replace(1, 1, 1, c.above), "AAA", "TTT"});
        Player player = player_at(16, 16);
        const int result = player.update(env, INPUT_JUMP | INPUT_RIGHT);
        EXPECT_EQ(result, c.jumps ? SND_JUMP : 0);
        EXPECT_EQ(player.in_air, c.jumps);
        EXPECT_EQ(player.vel_y, c.jumps ? 15 : 0);
        // A jump has no sideways step in its first call; a refused one walks.
        EXPECT_EQ(player.get_x(), 5 * 32 + (c.jumps ? 16 : 26));
        EXPECT_EQ(player.get_y(), 10 * 32 + 16);
    }
}

TEST(PlayerJump, PlantJumpOfZeroStartsAndLandsWhereItStood)
{
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "TTT"});
    Player player = player_at(16, 16);
    // After this call a jump has no upward speed. The first update still reports SND_JUMP and sets
    // in_air; the second moves by 0, finds offset 16 past the limit of 15 with ground below, and
    // lands.
    player.schizo(5, 0, '3');
    EXPECT_EQ(player.update(env, INPUT_JUMP), SND_JUMP);
    EXPECT_TRUE(player.in_air);
    EXPECT_EQ(player.get_y(), 10 * 32 + 16);
    EXPECT_EQ(player.update(env, 0), 0);
    EXPECT_FALSE(player.in_air);
    EXPECT_EQ(player.get_y(), 10 * 32 + 16);
    EXPECT_EQ(player.get_x(), 5 * 32 + 16);
}

// The end tick itself still belongs to the stun: with the end at 1300, a player is stunned at 1300
// and free at 1301. The call that ends it takes the walk input but ignores jump.
TEST(PlayerStun, LastsWhileTicksReachTheEndAndTheEndingCallWalksWithoutJumping)
{
    struct Case {
        int ticks_after_end;
        bool still_stunned;
    };
    const Case cases[] = {{-300, true}, {-1, true}, {0, true}, {1, false}, {500, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("ticks - end = " + std::to_string(c.ticks_after_end));
        char env[3][3];
        test::fill_env(env, {"AAA", "AAA", "TTT"});
        // ticks is a global that bananize reads to set the end, 1000 + 300 = 1300, so it must be
        // set before that call and moved on only afterwards.
        ticks = 1000;
        Player player = player_at(16, 16);
        player.bananize();
        ASSERT_EQ(player.bananized_until, 1300);
        ticks = 1300 + c.ticks_after_end;
        EXPECT_EQ(player.update(env, INPUT_JUMP | INPUT_RIGHT), 0);
        EXPECT_EQ(player.bananized, c.still_stunned);
        EXPECT_EQ(player.get_x(), 5 * 32 + (c.still_stunned ? 16 : 26));
        EXPECT_FALSE(player.in_air);
        EXPECT_EQ(player.vel_y, 0);
        if (!c.still_stunned) {
            EXPECT_EQ(player.update(env, INPUT_JUMP), SND_JUMP) << "the next call jumps again";
        }
    }
}

TEST(PlayerStun, InTheAirKeepsMovingVerticallyButCannotSteer)
{
    struct Case {
        const char *name;
        int vel_y;
        int ticks_after_end;
        int dy;
        int dx;
        bool still_stunned;
    };
    // Gravity goes on during the stun, so y moves by vel_y and the speed drops by 2 in each case.
    // Only the sideways step depends on the stun: the call one tick past the end already moves 10
    // pixels to the right.
    const Case cases[] = {
        {"rising", 5, 0, -5, 0, true},
        {"falling", -4, 0, 4, 0, true},
        {"falling as the stun ends", -4, 1, 4, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char env[3][3];
        test::fill_env(env, {"AAA", "AAA", "AAA"});
        ticks = 2000;
        Player player = player_at(16, 16);
        player.in_air = true;
        player.vel_y = c.vel_y;
        player.bananize();
        ticks = player.bananized_until + c.ticks_after_end;
        EXPECT_EQ(player.update(env, INPUT_RIGHT | INPUT_JUMP), 0);
        EXPECT_EQ(player.get_y() - (10 * 32 + 16), c.dy);
        EXPECT_EQ(player.get_x() - (5 * 32 + 16), c.dx);
        EXPECT_EQ(player.vel_y, c.vel_y - 2);
        EXPECT_EQ(player.bananized, c.still_stunned);
        EXPECT_TRUE(player.in_air);
    }
}
