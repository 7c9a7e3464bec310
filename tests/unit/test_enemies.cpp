// The four enemy kinds, each driven through its own update with a neighbourhood and the two
// player records: who they react to, where they walk, jump, leap and rest, and when they die.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "actors/enemy_kinds.h"
#include "actors/player.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// Where the enemies of the single-step tests stand: the centre of column 5, row 10.
const int EX = 5 * 32 + 16;
// Cells are 32 pixels, so this is the point (176, 336), 16 pixels from each edge of its cell. y
// grows downward: a player above an enemy has the smaller y.
const int EY = 10 * 32 + 16;

// Both players far below and far to the side: nobody is above and nobody is in the row.
struct Players {
    // With both players 5000 pixels away and alive, a test moves just the player it is about. The
    // distance is beyond the 500 pixels a plant can reach, and the larger y keeps both from
    // counting as above.
    Players()
    {
        for (Player &player : p) {
            player.alive = true;
            player.set_position(EX + 5000, EY + 5000);
        }
    }
    Player p[2];
};

// Returns the enemy as its base class, so that different kinds can share one loop and update goes
// through the virtual call. The state stays as the constructor set it, and several tests count on
// that being STATE_LEFT.
template <class Kind>
std::unique_ptr<Enemy> make_at(int x, int y)
{
    std::unique_ptr<Enemy> enemy = std::make_unique<Kind>();
    enemy->set_position(x, y);
    return enemy;
}

// A map to read neighbourhoods from, in a temporary directory.
class Map {
public:
    // The file is written and read under a relative path, which works because the members, the
    // temporary directory among them, are constructed before this body runs.
    explicit Map(const std::vector<std::string> &rows)
    {
        test::write_level("media/t.lvl", rows, "");
        level.load_level("media/t.lvl");
    }

    // Reads the neighbourhood afresh around the enemy's present position before the update. A jump
    // crosses cells, so a neighbourhood kept from an earlier call would show the wrong tiles above
    // and below.
    int move(Enemy &enemy, const Player *players)
    {
        char env[3][3];
        level.get_env(env, enemy.get_x(), enemy.get_y());
        return enemy.update(env, players);
    }

    // Must stay declared before the level: members are constructed in this order and destroyed in
    // reverse, so the directory outlives the level.
    test::TempDir dir;
    Level level;
};

// A map three columns wide whose rows 10 to 14 are the given column, air above.
std::vector<std::string> column_map(const std::string &rows_10_to_14)
{
    // All rows are air first. The enemies in these maps stand at x = 48, the centre of the middle
    // column, so they have a neighbour on both sides.
    std::vector<std::string> rows(MAP_ROWS, "AAA");
    for (int k = 0; k < 5; ++k) {
        // The tile is repeated across all three columns. The argument needs at least five
        // characters, one for each of the rows 10 to 14; "AAAAT" puts ground top in row 14 and air
        // in the four rows over it.
        rows[10 + k] = std::string(3, rows_10_to_14[k]);
    }
    return rows;
}

}  // namespace

TEST(PlayerAbove, StrictlyHigherAndLessThanACellToEitherSide)
{
    // Used as an offset on both axes, it puts a player below and far to the right, so that player
    // can satisfy neither half of the condition.
    const int FAR = 9999;
    struct Case {
        int dx0, dy0;  // player 0 relative to the enemy; FAR: far away
        int dx1, dy1;  // player 1
        bool passes;
    };
    // 31 pixels to the side passes and 32 does not; one pixel higher is enough, and 300 higher
    // still counts. In the last two rows player 1 can qualify when player 0 fails, but two half
    // matches do not add up: player 0 is higher yet 32 aside, player 1 is 31 aside yet level.
    const Case cases[] = {
        {31, -1, FAR, FAR, true},   {-31, -1, FAR, FAR, true}, {32, -1, FAR, FAR, false},
        {-32, -1, FAR, FAR, false}, {0, 0, FAR, FAR, false},   {0, 1, FAR, FAR, false},
        {0, -300, FAR, FAR, true},  {FAR, FAR, 31, -1, true},  {32, -1, 0, -5, true},
        {-32, -1, 31, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("player 0 at " + std::to_string(c.dx0) + "," + std::to_string(c.dy0) +
                     ", player 1 at " + std::to_string(c.dx1) + "," + std::to_string(c.dy1));
        Players players;
        players.p[0].set_position(EX + c.dx0, EY + c.dy0);
        players.p[1].set_position(EX + c.dx1, EY + c.dy1);
        char env[3][3];
        // The strings are the rows above, at and below the enemy. Ground top below leaves the way
        // ahead open, so a bouncer that does not jump takes a plain step of 10 to the left.
        test::fill_env(env, {"AAA", "AAA", "TTT"});

        Bouncer bouncer;
        bouncer.set_position(EX, EY);
        // The result of update is a sound to play, 0 for nothing, or -1 when the enemy dies.
        EXPECT_EQ(bouncer.update(env, players.p), c.passes ? SND_JUMP : 0);
        EXPECT_EQ(bouncer.state, c.passes ? STATE_JUMP : STATE_LEFT);
        // A positive vel_y means upward, so it is subtracted from y. The fish below starts with 20
        // where the bouncer starts with 10, which makes its leap much higher.
        EXPECT_EQ(bouncer.vel_y, c.passes ? 10 : 0);
        // The call that starts a jump does not move; otherwise the bouncer walks on.
        EXPECT_EQ(bouncer.get_x(), c.passes ? EX : EX - 10);
        EXPECT_EQ(bouncer.get_y(), EY);

        Fish fish;
        fish.set_position(EX, EY);
        EXPECT_EQ(fish.update(env, players.p), c.passes ? SND_SPLASH : 0);
        EXPECT_EQ(fish.state, c.passes ? STATE_JUMP : STATE_LEFT);
        EXPECT_EQ(fish.vel_y, c.passes ? 20 : 0);
        EXPECT_EQ(fish.get_x(), EX);
        EXPECT_EQ(fish.get_y(), EY);
    }
}

// The check looks at positions and not at the alive flag, so a player who died above an enemy
// keeps setting it off.
TEST(PlayerAbove, ADeadPlayerStillCounts)
{
    Players players;
    players.p[0].alive = false;
    players.p[0].set_position(EX, EY - 10);
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "TTT"});
    Bouncer bouncer;
    bouncer.set_position(EX, EY);
    EXPECT_EQ(bouncer.update(env, players.p), SND_JUMP);
    Fish fish;
    fish.set_position(EX, EY);
    EXPECT_EQ(fish.update(env, players.p), SND_SPLASH);
}

// The patrol of bouncers and ufos toward the cell ahead and the cell under it.
TEST(Patrol, BouncerNeedsAirOverGroundTopUfoEitherAndBananizedDieAtSolidCells)
{
    // MOVE is one step with state and flag kept, TURN reverses the direction without a step, and
    // DIE is a result of -1.
    enum Outcome { MOVE, TURN, DIE };
    struct Case {
        char ahead, under;
        Outcome bouncer, bouncer_bananized, ufo, ufo_bananized;
    };
    // 'E' and 'M' count as air. A bouncer needs air ahead and 'T' under it; a ufo needs just one
    // of the two, so 'L' over 'T' stops the bouncer but not the ufo. When the way is blocked, a
    // bananized enemy dies if the cell ahead is 'L', 'T' or 'X', and turns if it is air, 'W', 'V'
    // or 'S'.
    const Case cases[] = {
        {'A', 'T', MOVE, MOVE, MOVE, MOVE}, {'E', 'T', MOVE, MOVE, MOVE, MOVE},
        {'M', 'T', MOVE, MOVE, MOVE, MOVE}, {'A', 'A', TURN, TURN, MOVE, MOVE},
        {'A', 'L', TURN, TURN, MOVE, MOVE}, {'A', 'W', TURN, TURN, MOVE, MOVE},
        {'L', 'T', TURN, DIE, MOVE, MOVE},  {'T', 'T', TURN, DIE, MOVE, MOVE},
        {'L', 'A', TURN, DIE, TURN, DIE},   {'T', 'L', TURN, DIE, TURN, DIE},
        {'X', 'X', TURN, DIE, TURN, DIE},   {'W', 'T', TURN, TURN, MOVE, MOVE},
        {'W', 'W', TURN, TURN, TURN, TURN}, {'V', 'W', TURN, TURN, TURN, TURN},
        {'S', 'L', TURN, TURN, TURN, TURN},
    };
    // What lies behind must not matter: once a way that is open, once a wall.
    const char behind[][2] = {{'A', 'T'}, {'L', 'A'}};
    // 15 cases, two directions, two backgrounds, two kinds and both banana states make 240
    // updates, each on a fresh enemy, so no result depends on an earlier one.
    for (const Case &c : cases) {
        for (int state : {STATE_LEFT, STATE_RIGHT}) {
            for (const auto &back : behind) {
                for (int kind = 0; kind < 2; ++kind) {
                    for (bool bananized : {false, true}) {
                        const bool is_ufo = kind == 1;
                        SCOPED_TRACE(std::string(is_ufo ? "ufo" : "bouncer") +
                                     (bananized ? " bananized" : "") + ", ahead " + c.ahead +
                                     " over " + c.under +
                                     (state == STATE_LEFT ? ", going left" : ", going right") +
                                     ", behind " + back[0]);
                        const bool left = state == STATE_LEFT;
                        std::vector<std::string> picture = {"AAA", "AAA", "ATA"};
                        // Column 0 is ahead when going left and column 2 when going right. Row 1
                        // is the enemy's own row and row 2 the one under it.
                        picture[1][left ? 0 : 2] = c.ahead;
                        picture[2][left ? 0 : 2] = c.under;
                        picture[1][left ? 2 : 0] = back[0];
                        picture[2][left ? 2 : 0] = back[1];
                        char env[3][3];
                        test::fill_env(env, picture);

                        std::unique_ptr<Enemy> enemy =
                            is_ufo ? make_at<Ufo>(EX, EY) : make_at<Bouncer>(EX, EY);
                        // The direction has to be set before the update, since it decides which
                        // side of the neighbourhood is ahead.
                        enemy->state = state;
                        if (bananized) {
                            enemy->bananize();
                        }
                        const Outcome expected =
                            is_ufo ? (bananized ? c.ufo_bananized : c.ufo)
                                   : (bananized ? c.bouncer_bananized : c.bouncer);
                        Players players;
                        const int result = enemy->update(env, players.p);
                        EXPECT_EQ(result, expected == DIE ? -1 : 0);
                        EXPECT_EQ(enemy->get_y(), EY);
                        const int step = is_ufo ? 15 : 10;
                        EXPECT_EQ(enemy->get_x(),
                                  expected == MOVE ? EX + (left ? -step : step) : EX);
                        // A turn uses up the whole call: the enemy stays where it is and steps the
                        // other way on a later update.
                        if (expected == TURN) {
                            EXPECT_EQ(enemy->state, left ? STATE_RIGHT : STATE_LEFT);
                            // Turning also ends the bananized state, so an enemy that meets a gap
                            // or water survives and can jump or walk normally again. Moving on
                            // keeps the flag.
                            EXPECT_FALSE(enemy->bananized);
                        } else {
                            EXPECT_EQ(enemy->state, state);
                            EXPECT_EQ(enemy->bananized, bananized);
                        }
                    }
                }
            }
        }
    }
}

// The player's y of 300 is above the top of the jump at 402, so the condition for jumping still
// holds after the landing.
TEST(Bouncer, JumpsAtAPlayerAboveRisesThirtyPixelsAndLandsGoingRight)
{
    Map map(column_map("AAAAT"));
    Players players;
    players.p[0].set_position(48, 300);
    std::unique_ptr<Enemy> bouncer = make_at<Bouncer>(48, 13 * 32 + 16);

    EXPECT_EQ(map.move(*bouncer, players.p), SND_JUMP);
    EXPECT_EQ(bouncer->get_y(), 432);
    // The velocity starts at 10 and drops by 2 a call: 432 - 10 = 422, then 8, 6, 4 and 2 more up
    // to 402, one call at speed 0, and the same steps down again. The last step of 10 reaches the
    // cell's centre, 432, exactly, which already counts as landing.
    const int expected_y[] = {422, 414, 408, 404, 402, 402, 404, 408, 414, 422, 432};
    for (size_t k = 0; k < std::size(expected_y); ++k) {
        SCOPED_TRACE("call " + std::to_string(k + 2));
        EXPECT_EQ(bouncer->state, STATE_JUMP);
        EXPECT_EQ(map.move(*bouncer, players.p), 0);
        EXPECT_EQ(bouncer->get_y(), expected_y[k]);
        EXPECT_EQ(bouncer->get_x(), 48);
    }
    // The jump state takes the place of the direction in the same field, so the bouncer that came
    // in going left leaves the jump going right.
    EXPECT_EQ(bouncer->state, STATE_RIGHT);
    // Back on the ground with the player still above, it jumps again.
    EXPECT_EQ(map.move(*bouncer, players.p), SND_JUMP);
}

TEST(Bouncer, JumpStepRisesThroughAirOnlyAndLandsOnAnythingElse)
{
    struct Case {
        const char *name;
        int y_offset, vel_y;
        char cell;  // above when rising, below when falling
        int y_offset_after, vel_y_after;
        int state_after;
    };
    // Offsets count from the top of the cell. A rise of 8 from 10 would reach 2, so the cell above
    // matters: air lets it through, anything else stops it at 14 with speed 0. From 28 it reaches
    // just 20 and a ceiling plays no part. Falling from 10 would reach 18, past the centre, so a
    // floor holds it at 16; from 4 it reaches 12 and keeps falling.
    const Case cases[] = {
        {"rise under air", 10, 8, 'A', 2, 6, STATE_JUMP},
        {"rise under exit", 10, 8, 'E', 2, 6, STATE_JUMP},
        {"bump under ground", 10, 8, 'L', 14, 0, STATE_JUMP},
        {"bump under water", 10, 8, 'W', 14, 0, STATE_JUMP},
        {"bump under the start tile", 10, 8, 'S', 14, 0, STATE_JUMP},
        {"rise in the cell", 28, 8, 'L', 20, 6, STATE_JUMP},
        {"fall over air", 10, -8, 'A', 18, -10, STATE_JUMP},
        {"fall in the cell", 4, -8, 'T', 12, -10, STATE_JUMP},
        {"land on ground top", 10, -8, 'T', 16, -8, STATE_RIGHT},
        {"land on water top", 10, -8, 'V', 16, -8, STATE_RIGHT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char env[3][3];
        std::vector<std::string> picture = {"AAA", "AAA", "AAA"};
        // Just the cell in the direction of movement is set; the other eight are air, so nothing
        // else can stop the bouncer.
        picture[c.vel_y > 0 ? 0 : 2][1] = c.cell;
        test::fill_env(env, picture);
        Players players;
        std::unique_ptr<Enemy> bouncer = make_at<Bouncer>(EX, 10 * 32 + c.y_offset);
        bouncer->state = STATE_JUMP;
        bouncer->vel_y = c.vel_y;
        EXPECT_EQ(bouncer->update(env, players.p), 0);
        EXPECT_EQ(bouncer->get_y(), 10 * 32 + c.y_offset_after);
        EXPECT_EQ(bouncer->state, c.state_after);
        // The velocity is compared only while the jump goes on; for the landing rows the table's
        // value is not checked.
        if (c.state_after == STATE_JUMP) {
            EXPECT_EQ(bouncer->vel_y, c.vel_y_after);
        }
        EXPECT_EQ(bouncer->get_x(), EX);
    }
}

// Being bananized switches off the jump, so the bouncer does its ordinary patrol step over the
// ground top even with a player ten pixels above.
TEST(Bouncer, BananizedDoesNotJumpAtAPlayerAbove)
{
    Players players;
    players.p[0].set_position(EX, EY - 10);
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "TTT"});
    std::unique_ptr<Enemy> bouncer = make_at<Bouncer>(EX, EY);
    bouncer->bananize();
    EXPECT_EQ(bouncer->update(env, players.p), 0);
    EXPECT_EQ(bouncer->state, STATE_LEFT);
    EXPECT_EQ(bouncer->get_x(), EX - 10);
    EXPECT_TRUE(bouncer->bananized);
}

TEST(Bouncer, BananizedMidJumpLandsStillBananizedAndDiesAtTheWallAhead)
{
    std::vector<std::string> rows = column_map("AAAAT");
    // A wall in column 2 of the landing row. A landing always leaves the bouncer going right, so
    // this is the cell ahead of it when it comes down in column 1.
    rows[13] = "AAL";
    Map map(rows);
    Players players;
    players.p[0].set_position(48, 300);
    std::unique_ptr<Enemy> bouncer = make_at<Bouncer>(48, 13 * 32 + 16);

    ASSERT_EQ(map.move(*bouncer, players.p), SND_JUMP);
    ASSERT_EQ(map.move(*bouncer, players.p), 0);
    // Given in mid-jump, after one upward step. The flag must neither break off the jump nor be
    // lost on landing.
    bouncer->bananize();
    int calls = 0;
    // The limit of 20 ends the loop should the bouncer never land; ten calls are enough here. The
    // check after the loop tells the two endings apart.
    while (bouncer->state == STATE_JUMP && calls < 20) {
        EXPECT_EQ(map.move(*bouncer, players.p), 0);
        ++calls;
    }
    ASSERT_EQ(bouncer->state, STATE_RIGHT);
    EXPECT_EQ(bouncer->get_y(), 432);
    EXPECT_TRUE(bouncer->bananized);
    // The player is still above it, but a bananized bouncer walks on into the wall.
    EXPECT_EQ(map.move(*bouncer, players.p), -1);
}

TEST(Ufo, IgnoresPlayersAndKeepsItsHeight)
{
    Players players;
    // Player 0 would make a bouncer or fish jump, and player 1 stands in the row within a plant's
    // reach. With open air all round, the ufo just goes on by 15 a call.
    players.p[0].set_position(EX, EY - 10);
    players.p[1].set_position(EX + 5, EY);
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "AAA"});
    std::unique_ptr<Enemy> ufo = make_at<Ufo>(EX, EY);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ufo->update(env, players.p), 0);
        EXPECT_EQ(ufo->get_x(), EX - 15 * k);
        EXPECT_EQ(ufo->get_y(), EY);
        EXPECT_EQ(ufo->state, STATE_LEFT);
    }
}

TEST(Plant, ChasesTheNearestPlayerInItsRowWithinFiveHundredPixels)
{
    const int FAR = 9999;
    struct Case {
        const char *name;
        int dx0, dy0, dx1, dy1;  // players relative to the plant
        int state_before;
        int state_after;
        int dx;  // the plant's step
    };
    // A player counts when at most 31 pixels higher or lower and at most 500 to the side. The row
    // is checked before the distance: player 0 at 20 but 40 below is passed over for player 1 at
    // 300. With no target the plant keeps its state and stands still.
    const Case cases[] = {
        {"500 to the right", 500, 0, FAR, FAR, STATE_LEFT, STATE_RIGHT, 5},
        {"500 to the left", -500, 0, FAR, FAR, STATE_RIGHT, STATE_LEFT, -5},
        {"501 to the right is ignored", 501, 0, FAR, FAR, STATE_LEFT, STATE_LEFT, 0},
        {"501 to the left is ignored", -501, 0, FAR, FAR, STATE_RIGHT, STATE_RIGHT, 0},
        {"player 1 within reach, player 0 not", 501, 0, 500, 0, STATE_LEFT, STATE_RIGHT, 5},
        {"a tie goes to player 0 (left)", -100, 0, 100, 0, STATE_RIGHT, STATE_LEFT, -5},
        {"a tie goes to player 0 (right)", 100, 0, -100, 0, STATE_LEFT, STATE_RIGHT, 5},
        {"player 1 nearer", -200, 0, 100, 0, STATE_LEFT, STATE_RIGHT, 5},
        {"31 below is in the row", -50, 31, FAR, FAR, STATE_RIGHT, STATE_LEFT, -5},
        {"31 above is in the row", -50, -31, FAR, FAR, STATE_RIGHT, STATE_LEFT, -5},
        {"32 below is not", -50, 32, FAR, FAR, STATE_RIGHT, STATE_RIGHT, 0},
        {"32 above is not", -50, -32, FAR, FAR, STATE_RIGHT, STATE_RIGHT, 0},
        {"nearer player 0 out of the row", -20, 40, 300, 0, STATE_LEFT, STATE_RIGHT, 5},
        {"equal x counts as right", 0, -10, FAR, FAR, STATE_LEFT, STATE_RIGHT, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Players players;
        players.p[0].set_position(EX + c.dx0, EY + c.dy0);
        players.p[1].set_position(EX + c.dx1, EY + c.dy1);
        char env[3][3];
        // Open cells with ground top under them on both sides, so a plant that has a target can
        // take its step of 5 whichever way it turns.
        test::fill_env(env, {"AAA", "AAA", "TTT"});
        std::unique_ptr<Enemy> plant = make_at<Plant>(EX, EY);
        plant->state = c.state_before;
        EXPECT_EQ(plant->update(env, players.p), 0);
        EXPECT_EQ(plant->state, c.state_after);
        EXPECT_EQ(plant->get_x(), EX + c.dx);
        EXPECT_EQ(plant->get_y(), EY);
    }
}

// As with jumping, the choice of target goes by position alone: a dead player 100 pixels to the
// left still turns the plant round.
TEST(Plant, ADeadPlayerStillDrawsIt)
{
    Players players;
    players.p[0].alive = false;
    players.p[0].set_position(EX - 100, EY);
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "TTT"});
    std::unique_ptr<Enemy> plant = make_at<Plant>(EX, EY);
    plant->state = STATE_RIGHT;
    EXPECT_EQ(plant->update(env, players.p), 0);
    EXPECT_EQ(plant->state, STATE_LEFT);
    EXPECT_EQ(plant->get_x(), EX - 5);
}

TEST(Plant, ATargetStraightAboveMakesItStepRightThenLeftInTurn)
{
    Players players;
    players.p[0].set_position(EX, EY - 10);
    char env[3][3];
    test::fill_env(env, {"AAA", "AAA", "TTT"});
    std::unique_ptr<Enemy> plant = make_at<Plant>(EX, EY);
    // An equal x counts as right, so the first step goes to EX + 5. The player is then 5 pixels to
    // the left, the next step leads back to EX, and the pair repeats for as long as the player
    // stays.
    const int expected_dx[] = {5, 0, 5, 0};
    const int expected_state[] = {STATE_RIGHT, STATE_LEFT, STATE_RIGHT, STATE_LEFT};
    for (size_t k = 0; k < std::size(expected_dx); ++k) {
        EXPECT_EQ(plant->update(env, players.p), 0);
        EXPECT_EQ(plant->get_x() - EX, expected_dx[k]) << "call " << k + 1;
        EXPECT_EQ(plant->state, expected_state[k]) << "call " << k + 1;
    }
}

// Bananas do not harm a plant, so every case is also run bananized: it must change nothing and
// no wall may kill the plant.
TEST(Plant, WalksOnlyIntoAirOverSomethingThatIsNotAirAndNeverDies)
{
    struct Case {
        char ahead, under;
        bool moves;
    };
    // 'E' and 'M' are air here too, in both places: the plant walks into them over ground but not
    // out over them. Unlike the bouncer it accepts any other tile as footing, such as 'L', 'W' or
    // 'X'.
    const Case cases[] = {
        {'A', 'T', true},  {'A', 'L', true},  {'A', 'W', true},  {'A', 'V', true},
        {'A', 'X', true},  {'E', 'T', true},  {'M', 'L', true},  {'A', 'A', false},
        {'A', 'E', false}, {'A', 'M', false}, {'L', 'T', false}, {'X', 'X', false},
        {'W', 'W', false}, {'V', 'W', false}, {'S', 'T', false},
    };
    for (const Case &c : cases) {
        for (int side : {-1, 1}) {
            SCOPED_TRACE(std::string("ahead ") + c.ahead + " over " + c.under +
                         (side < 0 ? ", target left" : ", target right"));
            std::vector<std::string> picture = {"AAA", "AAA", "TTT"};
            picture[1][side < 0 ? 0 : 2] = c.ahead;
            picture[2][side < 0 ? 0 : 2] = c.under;
            char env[3][3];
            test::fill_env(env, picture);
            Players players;
            players.p[0].set_position(EX + side * 100, EY);
            std::unique_ptr<Enemy> plant = make_at<Plant>(EX, EY);
            plant->bananize();
            // For a plant the call leaves even the flag unset, so the update that follows is the
            // same as without a banana.
            EXPECT_FALSE(plant->bananized);
            EXPECT_EQ(plant->update(env, players.p), 0);
            EXPECT_EQ(plant->get_x(), EX + (c.moves ? side * 5 : 0));
            // The plant faces its target even when the way is blocked. It waits there and does not
            // turn back as a patrolling enemy would.
            EXPECT_EQ(plant->state, side < 0 ? STATE_LEFT : STATE_RIGHT);
            EXPECT_EQ(plant->get_y(), EY);
        }
    }
}

TEST(Fish, LeapsThroughWhatIsNotSolidAndRestsOverWaterOrGround)
{
    struct Case {
        const char *name;
        std::string rows_10_to_14;  // the fish starts on row 13
        std::vector<int> expected_y;
    };
    // The speed starts at 20 and drops by 2, so the rise is 20 + 18 + ... + 2 = 110 pixels, 432 to
    // 322. A ceiling stops the fish at offset 14 of its cell, 384 + 14 = 398 under row 11.
    // Falling, it passes through 'V' but rests over 'W': in the second case the step of 14 from
    // 364 would pass the centre of row 11, so it stops at 368.
    const Case cases[] = {
        {"open air: 110 pixels up and back", "AAAVW", {412, 394, 378, 364, 352, 342, 334, 328,
                                                       324, 322, 322, 324, 328, 334, 342, 352,
                                                       364, 378, 394, 412, 432, 432}},
        {"through water on the way up, resting above it on the way down",
         "AAWVW",
         {412, 394, 378, 364, 352, 342, 334, 328, 324, 322, 322, 324, 328, 334, 342, 352, 364,
          368}},
        {"bumps under ground", "ALAVW", {412, 398, 398, 400, 404, 410, 418, 428, 432}},
        {"bumps under ground top at once", "AATVW", {430, 430, 432}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Map map(column_map(c.rows_10_to_14));
        Players players;
        // At y = 100 the player is above the whole leap.
        players.p[0].set_position(48, 100);
        std::unique_ptr<Enemy> fish = make_at<Fish>(48, 13 * 32 + 16);
        EXPECT_EQ(map.move(*fish, players.p), SND_SPLASH);
        EXPECT_EQ(fish->get_y(), 432);
        for (size_t k = 0; k < c.expected_y.size(); ++k) {
            const bool last = k + 1 == c.expected_y.size();
            SCOPED_TRACE("call " + std::to_string(k + 2));
            EXPECT_EQ(fish->state, STATE_JUMP);
            // The fish splashes twice: on the call that starts the leap and on the one that brings
            // it to rest. The state after the loop shows that this last splash is the landing and
            // not a new leap.
            EXPECT_EQ(map.move(*fish, players.p), last ? SND_SPLASH : 0);
            EXPECT_EQ(fish->get_y(), c.expected_y[k]);
            EXPECT_EQ(fish->get_x(), 48);
        }
        EXPECT_EQ(fish->state, STATE_RIGHT);
    }
}

TEST(Fish, AtRestItDoesNotMoveUntilAPlayerIsAbove)
{
    Players players;
    char env[3][3];
    // The fish lies in a 'V' cell with 'W' below. Unlike a bouncer it does not patrol, so repeated
    // calls leave position and direction alone.
    test::fill_env(env, {"AAA", "AVA", "WWW"});
    std::unique_ptr<Enemy> fish = make_at<Fish>(EX, EY);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fish->update(env, players.p), 0);
    }
    EXPECT_EQ(fish->get_x(), EX);
    EXPECT_EQ(fish->get_y(), EY);
    EXPECT_EQ(fish->state, STATE_LEFT);
    // The outermost spot that counts, 31 aside and one pixel higher, taken by player 1 to show
    // that either player can wake the fish.
    players.p[1].set_position(EX - 31, EY - 1);
    EXPECT_EQ(fish->update(env, players.p), SND_SPLASH);
    EXPECT_EQ(fish->get_y(), EY);
}

TEST(Fish, BananizedDiesAtItsNextUpdateWhateverItIsDoing)
{
    struct Case {
        const char *name;
        int state;
        int vel_y;
        bool player_above;
    };
    // Death comes before anything else the update would do: no splash for the player above, and no
    // movement. The rising fish would otherwise have gone up by 12, yet its y is unchanged.
    const Case cases[] = {
        {"resting", STATE_LEFT, 0, false},
        {"resting under a player", STATE_LEFT, 0, true},
        {"resting after a leap", STATE_RIGHT, -6, true},
        {"rising", STATE_JUMP, 12, true},
        {"falling", STATE_JUMP, -12, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Players players;
        if (c.player_above) {
            players.p[0].set_position(EX, EY - 40);
        }
        char env[3][3];
        test::fill_env(env, {"AAA", "AVA", "WWW"});
        std::unique_ptr<Enemy> fish = make_at<Fish>(EX, EY);
        fish->state = c.state;
        fish->vel_y = c.vel_y;
        fish->bananize();
        EXPECT_EQ(fish->update(env, players.p), -1);
        EXPECT_EQ(fish->get_y(), EY);
    }
}

// Every kind of the registry makes an enemy of its own class that shows its marker, and copies
// it into a separate enemy of that class in the same place and state.
TEST(EnemyKinds, EachMakesAndCopiesItsOwnClass)
{
    // Taken by reference because the checks below compare addresses: the lookups must return this
    // very entry of the table, and a copy would have another address.
    for (const EnemyKind &kind : ENEMY_KINDS) {
        SCOPED_TRACE(std::string("marker ") + kind.marker);
        EXPECT_EQ(find_enemy_kind(kind.marker), &kind);
        std::unique_ptr<Enemy> made = kind.make();
        // On a dereferenced pointer to a class with virtual functions, typeid gives the class of
        // the object itself, here the one that make created, and not Enemy.
        EXPECT_TRUE(typeid(*made) == kind.type);
        EXPECT_EQ(made->img, kind.marker);
        EXPECT_EQ(&kind_of(*made), &kind);
        made->set_position(EX, EY);
        // Not all kinds take the flag; a plant stays as it was. The copy is therefore compared
        // with the original and not with true.
        made->bananize();
        const std::unique_ptr<Enemy> copy = copy_enemy(*made);
        ASSERT_NE(copy.get(), made.get());
        EXPECT_TRUE(typeid(*copy) == kind.type);
        EXPECT_EQ(copy->get_x(), EX);
        EXPECT_EQ(copy->get_y(), EY);
        EXPECT_EQ(copy->bananized, made->bananized);
    }
    // Markers that belong to no enemy give a null pointer, so a caller can tell them apart. Asking
    // for the kind of an existing enemy is stricter and stops the program.
    EXPECT_EQ(find_enemy_kind('B'), nullptr);
    EXPECT_EQ(find_enemy_kind(TILE_AIR), nullptr);
}

// An enemy class that the registry does not list.
class Unlisted final : public Enemy {
public:
    // The marker plays no part in the tests below: the message they expect comes from the class,
    // and the overrides do nothing because no test runs this enemy.
    Unlisted() : Enemy(0, 0, '9') {}
    int update(char (*)[3], const Player *) override { return 0; }
    void bananize() override {}
};

// Asking the registry about a class it does not list is a programming error: the program stops
// with a message that names the class, rather than going on with a null kind.
TEST(EnemyKindsDeathTest, AClassMissingFromTheRegistryStopsTheProgramNamingIt)
{
    // In this style the child process runs the test program again from the start up to the death
    // statement, instead of going on from a plain fork, which is unreliable when other threads
    // exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Unlisted stray;
    // The statement runs in a child process, so the test itself survives and can check the second
    // call as well. The text is matched as a pattern against what the child writes to standard
    // error.
    EXPECT_DEATH(kind_of(stray), "Unlisted is missing from ENEMY_KINDS");
    // Copying has to find the kind of the enemy too, and must stop with the same message.
    EXPECT_DEATH(copy_enemy(stray), "Unlisted is missing from ENEMY_KINDS");
}
