// The rules of one frame: pickups, traps, enemy deaths and kills, the exit, the revive tile,
// throwing, and the clock, each on a small level with actors placed by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// Tiles are 32 pixels high and y grows downward, so this is 432. Row 14 begins at 448, which puts
// an actor's centre 16 pixels above the ground.
const int GROUND_Y = 13 * 32 + 16;  // a centre on row 13, standing on the ground of row 14

// Ground along the bottom row and air above it.
std::vector<std::string> flat_rows(size_t width)
{
    // Row 13 is the air and row 14 the ground. Tests that need a special tile overwrite single
    // characters of these rows before they build a World.
    return test::rows_at_bottom({std::string(width, 'A'), std::string(width, 'T')});
}

// A level in a temporary directory; every sound the level plays is recorded.
class World {
public:
    // The temporary directory is a member, so it exists before this body runs and the relative
    // media paths below can be written. Any test media is also on disk before the Level is built.
    explicit World(const std::vector<std::string> &rows, bool with_media = false)
    {
        if (with_media) {
            test::write_test_media();
        }
        level = std::make_unique<Level>();
        test::write_level("media/t.lvl", rows, "");
        // Set before loading, because the clock tests expect the first frame to cost just its own
        // ticks: a default frame takes the 120.0 seconds of a fresh level to 119.89.
        ticks = 10000;
        level->load_level("media/t.lvl");
        // Installed after loading, so only sounds from later frames are recorded. The lambda keeps
        // a pointer to this World, so a World must stay where it was built and not be moved.
        level->sound_listener = [this](int code) { sounds.push_back(code); };
        // Both players in play, far apart from everything, with throws allowed.
        for (int k = 0; k < 2; ++k) {
            // Both players start on the same spot in column 0. A test that puts an actor or a wall
            // there has to move them first. The throw time lies 1000 ticks back, well past the
            // wait of more than 50 that a throw needs.
            Player &player = level->players[k];
            player.alive = true;
            player.last_throw = ticks - 1000;
            player.set_position(test::centre(0), GROUND_Y);
        }
    }

    // One frame after the given number of ticks, by default as the game loop paces frames.
    int frame(int input0 = 0, int input1 = 0, int elapsed = FRAME_TICKS)
    {
        // The time moves before the update, so the level sees the new tick count, and a check
        // against ticks after the call compares with the value that frame used. An elapsed of 0
        // runs a full frame with the clock standing still.
        ticks = ticks + elapsed;
        int inputs[2] = {input0, input1};
        return level->update(inputs);
    }

    Player &player(int k) { return level->players[k]; }

    // The list owns the enemy through a pointer, so the returned reference survives later
    // additions. It dangles once the enemy is removed, so use it after a frame only for an enemy
    // that survives it. The order of calls sets the place in the list, which decides trap hits and
    // who receives a dead enemy's traits.
    template <class Kind>
    Enemy &add_enemy(int x, int y)
    {
        level->enemies.push_back(std::make_unique<Kind>());
        level->enemies.back()->set_position(x, y);
        return *level->enemies.back();
    }

    // A lying banana has thrown false and can be picked up. One with thrown set is in flight until
    // landed is set, and then it is a trap. The reference points into the list itself, so a later
    // addition or removal can invalidate it.
    Banana &add_banana(int x, int y, bool thrown, bool landed)
    {
        Banana banana;
        banana.set_position(x, y);
        banana.thrown = thrown;
        banana.landed = landed;
        if (thrown) {
            // The same look the level gives a banana that a player throws, as the throw tests
            // check.
            banana.img = 'N';
        }
        level->bananas.push_back(banana);
        return level->bananas.back();
    }

    int count(int sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // Members are destroyed in reverse order, so the level goes before the directory its files are
    // in.
    test::TempDir dir;
    std::unique_ptr<Level> level;
    std::vector<int> sounds;
};

}  // namespace

// Reach is 26 pixels inclusive on each axis, taken separately: (26, -26) is a pickup although the
// straight distance is about 37, while 27 on one axis is enough to miss. Player 0 is asked first,
// and a dead player neither takes the banana nor blocks the other one.
TEST(Pickup, TheFirstLivingPlayerTouchingALyingBananaTakesIt)
{
    const int NOBODY = -1;
    struct Case {
        const char *name;
        int dx0, dy0;  // players relative to the banana
        bool alive0;
        int dx1, dy1;
        bool alive1;
        bool landed;  // a lying banana is picked up whatever this flag says
        int taker;
    };
    const Case cases[] = {
        {"player 0 on it", 0, 0, true, 300, 0, true, false, 0},
        {"player 1 on it", 300, 0, true, 0, 0, true, false, 1},
        {"both on it", 0, 0, true, 5, 0, true, false, 0},
        {"player 0 dead on it", 0, 0, false, 0, 0, true, false, 1},
        {"both dead on it", 0, 0, false, 0, 0, false, false, NOBODY},
        {"26 away on both axes", 26, -26, true, 300, 0, true, false, 0},
        {"26 away on both axes the other way", -26, 26, true, 300, 0, true, false, 0},
        {"27 away in x", -27, 0, true, 300, 0, true, false, NOBODY},
        {"27 away in y", 0, 27, true, 300, 0, true, false, NOBODY},
        {"27 away the other way", 27, -27, true, 300, 0, true, false, NOBODY},
        {"landed flag set", 0, 0, true, 300, 0, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world(flat_rows(20), true);
        const int bx = test::centre(5);
        // Row 10 is well above the ground, so the vertical offsets of up to 27 pixels keep the
        // players clear of the ground tiles.
        const int by = 10 * 32 + 16;
        world.add_banana(bx, by, false, c.landed);
        // The players hang in the air for this frame: in_air is clear, so they stay put.
        world.player(0).set_position(bx + c.dx0, by + c.dy0);
        world.player(0).alive = c.alive0;
        world.player(1).set_position(bx + c.dx1, by + c.dy1);
        world.player(1).alive = c.alive1;
        world.level->score = 40;
        // A pickup adds 100 to the score and 20 seconds to the clock. Starting at 115 shows that
        // the bonus is not cut off at the 120 a level starts with: the result is 135. These values
        // are exact in a double, so plain equality works.
        world.level->time_left = 115.0;

        // No ticks pass, so the clock shows the pickup alone.
        world.frame(0, 0, 0);
        const bool taken = c.taker != NOBODY;
        EXPECT_EQ(world.level->bananas.size(), taken ? 0u : 1u);
        EXPECT_EQ(world.player(0).banana_count, c.taker == 0 ? 1 : 0);
        EXPECT_EQ(world.player(1).banana_count, c.taker == 1 ? 1 : 0);
        EXPECT_EQ(world.level->score, taken ? 140u : 40u);
        EXPECT_EQ(world.level->time_left, taken ? 135.0 : 115.0);
        EXPECT_EQ(world.count(SND_PICKUP), taken ? 1 : 0);
    }
}

// Pickups are settled before the players move. The banana is at x 112 and the player at 85, 27
// away. The step of 10 takes it to 95, which is 17 away, but that counts only in the next frame.
TEST(Pickup, UsesWherePlayersStoodBeforeTheyMove)
{
    World world(flat_rows(20));
    world.add_banana(test::centre(3), GROUND_Y, false, false);
    // 27 pixels short of the banana: out of reach this frame, within reach after the step.
    world.player(0).set_position(test::centre(3) - 27, GROUND_Y);
    world.player(1).alive = false;
    world.frame(INPUT_RIGHT);
    EXPECT_EQ(world.player(0).banana_count, 0);
    world.frame();
    EXPECT_EQ(world.player(0).banana_count, 1);
}

// A trap acts on one target and is then removed. Enemies are searched before players, each in list
// order and not by distance. A plant ends the search as well: it takes the hit without being
// stunned, yet the trap is gone and the player beside it is spared.
TEST(Trap, HitsTheFirstEnemyThenTheFirstLivingPlayerAndIsUsedUp)
{
    // Far outside the reach of a trap, and the level is 40 tiles wide so that 300 pixels to either
    // side of column 20 still fit.
    const int AWAY = 300;
    struct Case {
        const char *name;
        std::string kinds;          // 'U' ufo, 'P' plant, in list order
        // Has one entry for each letter of kinds, and enemy_hit has the same length, since all
        // three are indexed together.
        std::vector<int> enemy_dx;  // enemies relative to the trap
        int dx0;
        bool alive0;
        int dx1;
        bool alive1;
        std::vector<bool> enemy_hit;
        bool stun0, stun1, used;
    };
    const Case cases[] = {
        {"two enemies: the first in the list",
         "UU",
         {20, -20},
         AWAY,
         true,
         AWAY,
         true,
         {true, false},
         false,
         false,
         true},
        {"list order, not nearness",
         "UU",
         {-25, 0},
         AWAY,
         true,
         AWAY,
         true,
         {true, false},
         false,
         false,
         true},
        {"an enemy before a player", "U", {-20}, 20, true, AWAY, true, {true}, false, false, true},
        {"player 0 before player 1", "", {}, 20, true, -20, true, {}, true, false, true},
        {"a dead player is passed over", "", {}, 20, false, -20, true, {}, false, true, true},
        {"a plant uses it up", "P", {-20}, 20, true, AWAY, true, {false}, false, false, true},
        {"nobody near", "U", {AWAY}, -AWAY, true, -AWAY, true, {false}, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world(flat_rows(40));
        const int tx = test::centre(20);
        world.add_banana(tx, GROUND_Y, true, true);
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            const int x = tx + c.enemy_dx[k];
            if (c.kinds[k] == 'U') {
                world.add_enemy<Ufo>(x, GROUND_Y);
            } else {
                world.add_enemy<Plant>(x, GROUND_Y);
            }
        }
        // Where an enemy and a player are both near the trap, they stand 40 pixels apart on
        // opposite sides. The enemy's own move in this frame then does not make it touch and kill
        // the player, which would blur the result.
        world.player(0).set_position(tx + c.dx0, GROUND_Y);
        world.player(0).alive = c.alive0;
        world.player(1).set_position(tx + c.dx1, GROUND_Y);
        world.player(1).alive = c.alive1;

        world.frame();
        // Indexing by the original position works because no enemy dies in this frame; a stunned
        // ufo lives on until it reaches a wall.
        for (size_t k = 0; k < c.enemy_hit.size(); ++k) {
            EXPECT_EQ(world.level->enemies[k]->bananized, c.enemy_hit[k]) << "enemy " << k;
        }
        EXPECT_EQ(world.player(0).bananized, c.stun0);
        EXPECT_EQ(world.player(1).bananized, c.stun1);
        EXPECT_EQ(world.level->bananas.size(), c.used ? 0u : 1u);
        EXPECT_TRUE(world.player(0).alive == c.alive0 && world.player(1).alive == c.alive1)
            << "nobody was meant to die here";
    }
}

// Only a banana that had landed before the frame began its trap check can hit. The landing frame
// therefore just sets the flag and plays one sound, even with a player on the same spot.
TEST(Trap, ALandingBananaHitsNothingUntilTheNextFrame)
{
    World world(flat_rows(10), true);
    world.player(1).alive = false;
    world.player(0).set_position(test::centre(4), GROUND_Y);
    // On the ground: it lands in its first update, right under the player.
    world.add_banana(test::centre(4), GROUND_Y, true, false);

    world.frame();
    ASSERT_EQ(world.level->bananas.size(), 1u);
    EXPECT_TRUE(world.level->bananas[0].landed);
    EXPECT_FALSE(world.player(0).bananized);
    EXPECT_EQ(world.sounds, std::vector<int>{SND_BANANA});

    world.frame();
    EXPECT_TRUE(world.level->bananas.empty());
    EXPECT_TRUE(world.player(0).bananized);
    // The stun lasts 300 ticks from the frame of the hit, which is 3 seconds at 100 ticks a
    // second.
    EXPECT_EQ(world.player(0).bananized_until, ticks + 300);
}

// A bananized fish dies at its next update; a bananized ufo dies at the wall on column 0. Plants
// with nobody within reach stand still.
TEST(EnemyDeath, ScoresAndHandsItsTraitsToThePlayerOfItsPlaceInTheList)
{
    struct Traits {
        int speed, jump;
        char img;
    };
    const Traits OWN = {10, 15, '0'};
    const Traits FISH = {10, 20, '4'};
    const Traits UFO = {15, 25, '2'};
    struct Case {
        const char *name;
        std::string kinds;  // 'F' bananized fish, 'U' bananized ufo at the wall, 'P' plant
        bool alive0, alive1;
        Traits traits0, traits1;
        size_t enemies_left;
        unsigned score;
    };
    const Case cases[] = {
        {"first in the list", "F", true, false, FISH, OWN, 0, 500},
        {"first in the list, player 0 dead", "F", false, true, FISH, OWN, 0, 500},
        {"fourth in the list goes to dead player 1", "PPPF", true, false, OWN, FISH, 3, 500},
        {"the next one takes the freed place", "FUP", true, false, UFO, OWN, 1, 1000},
        {"an odd place, then the same place", "PFU", true, false, OWN, UFO, 1, 1000},
        {"both places", "FPU", true, true, FISH, UFO, 1, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = flat_rows(40);
        // The wall in column 0 gives the ufos, which start in column 1 and move 15 pixels left in
        // a frame, something to hit within the single frame that is run.
        rows[13][0] = 'L';
        rows[14][0] = 'L';
        World world(rows);
        for (char kind : c.kinds) {
            Enemy *enemy = nullptr;
            if (kind == 'F') {
                enemy = &world.add_enemy<Fish>(test::centre(1), GROUND_Y);
            } else if (kind == 'U') {
                enemy = &world.add_enemy<Ufo>(test::centre(1), GROUND_Y);
            } else {
                enemy = &world.add_enemy<Plant>(test::centre(1), GROUND_Y);
            }
            // Called for plants as well, which ignore it, so they stay in the list and only serve
            // to shift the places of the others.
            enemy->bananize();
        }
        world.player(0).alive = c.alive0;
        world.player(1).alive = c.alive1;
        // Away from the default spot, which is now inside the wall, and out of reach of the plants
        // so that these do not step or kill.
        world.player(0).set_position(test::centre(30), GROUND_Y);
        world.player(1).set_position(test::centre(32), GROUND_Y);
        world.level->score = 0;

        world.frame();
        const Traits got[] = {
            {world.player(0).speed, world.player(0).jump, world.player(0).img},
            {world.player(1).speed, world.player(1).jump, world.player(1).img},
        };
        const Traits want[] = {c.traits0, c.traits1};
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(got[k].speed, want[k].speed) << "player " << k;
            EXPECT_EQ(got[k].jump, want[k].jump) << "player " << k;
            EXPECT_EQ(got[k].img, want[k].img) << "player " << k;
            // Only speed, jump and look change hands.
            EXPECT_EQ(world.level->players[k].base_speed, 10);
            EXPECT_EQ(world.level->players[k].base_jump, 15);
        }
        EXPECT_EQ(world.player(0).alive, c.alive0);
        EXPECT_EQ(world.player(1).alive, c.alive1);
        EXPECT_EQ(world.level->enemies.size(), c.enemies_left);
        for (const auto &enemy : world.level->enemies) {
            EXPECT_EQ(enemy->img, '3') << "only plants survive";
        }
        EXPECT_EQ(world.level->score, c.score);
        // Each death scores 500 and plays one sound, so the expected number of sounds follows from
        // the score: 1000 means two.
        EXPECT_EQ(world.count(SND_DEATH), static_cast<int>(c.score / 500));
    }
}

// The score is unsigned, so a loss has to stop at 0 and not wrap round: 999 becomes 0. The loss is
// taken once for each victim, so with both players touched 2500 drops to 1500 and then to 500,
// while 1500 drops to 500 and then to 0.
TEST(EnemyKill, EveryLivingPlayerTouchedCostsTheScoreAThousandAtMost)
{
    struct Case {
        unsigned score_before;
        bool both;
        unsigned score_after;
    };
    const Case cases[] = {
        {0, false, 0},      {999, false, 0}, {1000, false, 0}, {1001, false, 1},
        {1500, false, 500}, {2000, true, 0}, {1500, true, 0},  {2500, true, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.score_before) + (c.both ? ", both players" : ""));
        World world(flat_rows(20), true);
        // A plant steps 5 toward player 0 and still touches both players afterwards.
        world.add_enemy<Plant>(test::centre(5), GROUND_Y);
        world.player(0).set_position(test::centre(5) + 10, GROUND_Y);
        world.player(1).set_position(c.both ? test::centre(5) - 10 : test::centre(15), GROUND_Y);
        world.level->score = c.score_before;

        const int status = world.frame();
        EXPECT_EQ(world.level->score, c.score_after);
        EXPECT_FALSE(world.player(0).alive);
        EXPECT_EQ(world.player(1).alive, !c.both);
        EXPECT_EQ(world.count(SND_DEATH), c.both ? 2 : 1);
        // Deaths by enemies are counted before the end of the same frame, so losing both players
        // here ends the game at once, unlike a death in a player's own move.
        EXPECT_EQ(status, c.both ? GAME_OVER : PLAY_ON);
    }
}

// When an enemy's update reports a sound, that sound is played and its touch check is skipped for
// the frame. The player overlaps the enemy in each case, so only the ufo, which has nothing to
// report, kills: 2000 falls to 1000. The dying fish adds 500 instead.
TEST(EnemyKill, AnEnemyThatReportsSomethingKillsNobodyThatFrame)
{
    struct Case {
        const char *name;
        char kind;  // 'B' bouncer, 'F' fish, 'D' dying fish, 'U' ufo
        bool kills;
        int sound;
        unsigned score;
    };
    const Case cases[] = {
        {"a bouncer starting a jump", 'B', false, SND_JUMP, 2000},
        {"a fish starting a leap", 'F', false, SND_SPLASH, 2000},
        {"a dying fish", 'D', false, SND_DEATH, 2500},
        {"a ufo passing", 'U', true, SND_DEATH, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World world(flat_rows(20));
        // Leaves player 0 as the only possible victim, so the list of sounds can be compared as a
        // whole.
        world.player(1).alive = false;
        world.player(1).set_position(test::centre(15), GROUND_Y);
        // Just above the enemy and touching it.
        world.player(0).set_position(test::centre(5), GROUND_Y - 10);
        world.level->score = 2000;
        Enemy *enemy = nullptr;
        switch (c.kind) {
        case 'B':
            enemy = &world.add_enemy<Bouncer>(test::centre(5), GROUND_Y);
            break;
        case 'U':
            // Starts 5 pixels to the right of the player, so after its step of 15 to the left it
            // is 10 past the player and still touching.
            enemy = &world.add_enemy<Ufo>(test::centre(5) + 5, GROUND_Y);
            break;
        default:
            enemy = &world.add_enemy<Fish>(test::centre(5), GROUND_Y);
            if (c.kind == 'D') {
                enemy->bananize();
            }
        }
        world.frame();
        EXPECT_EQ(world.player(0).alive, !c.kills);
        EXPECT_EQ(world.level->score, c.score);
        EXPECT_EQ(world.sounds, std::vector<int>{c.sound});
    }
}

// The bonus is half the score in whole numbers, rounded down: 101 gains 50, 3 gains 1 and 1 gains
// nothing. The exit is looked at before the player moves, and the frame stops there.
TEST(Exit, CompletesAtOnceWithHalfTheScoreAddedAndNothingElseHappens)
{
    struct Case {
        unsigned score_before, score_after;
    };
    const Case cases[] = {{101, 151}, {0, 0}, {1, 1}, {3, 4}, {1000, 1500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score_before);
        std::vector<std::string> rows = flat_rows(20);
        rows[13][5] = 'E';
        World world(rows);
        world.player(0).set_position(test::centre(5), GROUND_Y);
        world.player(1).set_position(test::centre(10), GROUND_Y);
        world.level->score = c.score_before;
        const double time_before = world.level->time_left;
        const int last_tick_before = world.level->last_tick;

        // Both players press keys and 40 ticks pass, so a move, a throw or a clock step that still
        // ran would show in the checks below.
        EXPECT_EQ(world.frame(INPUT_RIGHT | INPUT_FIRE, INPUT_RIGHT, 40), LEVEL_COMPLETE);
        EXPECT_EQ(world.level->score, c.score_after);
        EXPECT_EQ(world.player(0).get_x(), test::centre(5));
        EXPECT_EQ(world.player(1).get_x(), test::centre(10));
        EXPECT_EQ(world.level->time_left, time_before);
        EXPECT_EQ(world.level->last_tick, last_tick_before);
    }
}

TEST(Exit, PlayerOneCompletesWhilePlayerZeroIsDead)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'E';
    World world(rows);
    world.player(0).alive = false;
    world.player(0).set_position(test::centre(5),
                                 GROUND_Y);  // a dead player on the exit counts not
    // Starts at x 154, in column 4, which ends at 159. One step of 10 leads to 164, inside the
    // exit column 5. The tile is read at the start of a turn, so this frame still plays on and the
    // next one completes with 300 + 150.
    world.player(1).set_position(test::centre(4) + 10, GROUND_Y);
    world.level->score = 300;
    // The step onto the exit; the level is complete at the next turn.
    EXPECT_EQ(world.frame(0, INPUT_RIGHT), PLAY_ON);
    EXPECT_EQ(world.player(1).get_x(), test::centre(5) - 12);
    EXPECT_EQ(world.frame(0, INPUT_RIGHT), LEVEL_COMPLETE);
    EXPECT_EQ(world.level->score, 450u);
    EXPECT_FALSE(world.player(0).alive);
}

// The tile is read where the firer stands at the start of its turn, then it moves, and the cure
// and revival come after the move. So the firer steps at its old speed and the dead player appears
// at the place the firer has moved to.
TEST(Revive, FireOnTheReviveTileCuresTheFirerAndBringsBackTheDead)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'M';
    World world(rows);
    Player &reviver = world.player(1);
    Player &dead = world.player(0);
    // The reviver stands near the right edge of the revive tile and steps off it while firing.
    reviver.set_position(test::centre(5) + 12, GROUND_Y);
    reviver.schizo(5, 0, '3');
    reviver.banana_count = 3;
    reviver.bananize();  // the stun does not matter for the revive tile
    // The frame advances 11 ticks, past this limit of 5, so the stun is over before the reviver
    // moves. A longer stun would hold it on the tile.
    reviver.bananized_until = ticks + 5;
    dead.alive = false;
    dead.set_position(test::centre(15), GROUND_Y);
    dead.schizo(15, 25, '2');
    dead.banana_count = 4;
    dead.bananize();

    world.frame(INPUT_JUMP, INPUT_RIGHT | INPUT_FIRE);
    // The stun has ended in this frame: the reviver took its step at the speed it had, off the
    // revive tile.
    EXPECT_EQ(reviver.get_x(), 6 * 32 + 1);
    EXPECT_EQ(reviver.speed, 10);
    EXPECT_EQ(reviver.jump, 15);
    EXPECT_EQ(reviver.img, '0');
    EXPECT_EQ(reviver.banana_count, 3) << "no banana is thrown";
    EXPECT_TRUE(world.level->bananas.empty());
    EXPECT_TRUE(world.sounds.empty());

    EXPECT_TRUE(dead.alive);
    EXPECT_EQ(dead.get_x(), reviver.get_x());
    EXPECT_EQ(dead.get_y(), reviver.get_y());
    EXPECT_EQ(dead.speed, 10);
    EXPECT_EQ(dead.jump, 15);
    EXPECT_EQ(dead.img, '0');
    EXPECT_EQ(dead.banana_count, 0);
    EXPECT_FALSE(dead.bananized);
    // A revived player comes back with no bananas and a fresh throw time, so it has to wait more
    // than 50 ticks before it can throw.
    EXPECT_EQ(dead.last_throw, ticks);
    // Player 0 had its turn before the revival: it moves from the next frame on.
    EXPECT_FALSE(dead.in_air);
    world.frame(INPUT_JUMP, 0);
    EXPECT_TRUE(dead.in_air);
}

// Turns run in player order, so a revival by player 0 comes before player 1's own turn. Player 0
// steps left to 166, player 1 appears there and then steps right by 10, back to 176.
TEST(Revive, PlayerOneBroughtBackByPlayerZeroMovesInTheSameFrame)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'M';
    World world(rows);
    world.player(0).set_position(test::centre(5), GROUND_Y);
    world.player(1).alive = false;
    world.player(1).set_position(test::centre(12), GROUND_Y);
    world.frame(INPUT_LEFT | INPUT_FIRE, INPUT_RIGHT);
    EXPECT_TRUE(world.player(1).alive);
    EXPECT_EQ(world.player(0).get_x(), test::centre(5) - 10);
    EXPECT_EQ(world.player(1).get_x(), test::centre(5) - 10 + 10);
}

TEST(Revive, WithEverybodyAliveItOnlyCuresAndAStepOntoTheTileDoesNotCount)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'M';
    World world(rows);
    world.player(0).set_position(test::centre(5), GROUND_Y);
    // Speed 10 equals the normal one, so only jump and look can show the cure here.
    world.player(0).schizo(10, 10, '1');
    world.player(0).banana_count = 2;
    world.player(1).set_position(test::centre(4) + 10, GROUND_Y);  // steps onto the tile
    world.player(1).schizo(10, 20, '4');
    world.player(1).banana_count = 2;
    // Kept because the banana must appear where the thrower is after its step, 10 pixels further
    // on. That place is on the revive tile already, yet the throw still goes ahead.
    const int x1 = world.player(1).get_x();

    world.frame(INPUT_FIRE, INPUT_RIGHT | INPUT_FIRE);
    EXPECT_EQ(world.player(0).img, '0');
    EXPECT_EQ(world.player(0).jump, 15);
    EXPECT_EQ(world.player(0).banana_count, 2);
    EXPECT_EQ(world.player(0).get_x(), test::centre(5));
    // Player 1 stood beside the tile when its turn began: it throws and keeps its look.
    EXPECT_EQ(world.player(1).img, '4');
    EXPECT_EQ(world.player(1).banana_count, 1);
    ASSERT_EQ(world.level->bananas.size(), 1u);
    EXPECT_EQ(world.level->bananas[0].get_x(), x1 + 10);
    EXPECT_EQ(world.sounds, std::vector<int>{SND_BANANA});
}

// The wait is strict: 51 ticks allow a throw, 50 do not. A refused throw leaves the banana count
// and the time of the last throw as they were, so pressing fire too early does not start the wait
// again.
TEST(Throw, NeedsABananaAndMoreThanFiftyTicksSinceTheLastThrow)
{
    struct Case {
        int bananas;
        int ticks_since_last;
        bool throws;
    };
    const Case cases[] = {
        {1, 51, true}, {1, 50, false}, {1, 0, false}, {3, 1000, true}, {0, 1000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bananas) + " bananas, " + std::to_string(c.ticks_since_last) +
                     " ticks");
        World world(flat_rows(20));
        world.player(0).set_position(test::centre(5), GROUND_Y);
        world.player(0).banana_count = c.bananas;
        // Taken before the frame adds its ticks, so the elapsed argument is exactly the time since
        // the last throw.
        world.player(0).last_throw = ticks;
        world.player(1).set_position(test::centre(12), GROUND_Y);
        world.frame(INPUT_FIRE, 0, c.ticks_since_last);
        EXPECT_EQ(world.level->bananas.size(), c.throws ? 1u : 0u);
        EXPECT_EQ(world.player(0).banana_count, c.bananas - (c.throws ? 1 : 0));
        EXPECT_EQ(world.player(0).last_throw, ticks - (c.throws ? 0 : c.ticks_since_last));
        EXPECT_EQ(world.sounds, c.throws ? std::vector<int>{SND_BANANA} : std::vector<int>{});
    }
}

// A new banana starts with no vertical speed and is not updated in the frame that creates it.
// Negative vertical speed means falling, so after its first update in the air it has -2.
TEST(Throw, TheBananaIsAFreshCopyAtTheThrowerAfterItsMoveAndFliesFromTheNextFrame)
{
    World world(flat_rows(20), true);
    Player &thrower = world.player(1);
    world.player(0).set_position(test::centre(15), GROUND_Y);
    thrower.set_position(test::centre(5), GROUND_Y);
    thrower.banana_count = 2;

    world.frame(0, INPUT_RIGHT | INPUT_FIRE);
    ASSERT_EQ(world.level->bananas.size(), 1u);
    // Refers into the banana list and is read only before the next frame; later checks index the
    // list again because frames can change it.
    const Banana &first = world.level->bananas[0];
    EXPECT_EQ(first.get_x(), test::centre(5) + 10);
    EXPECT_EQ(first.get_y(), GROUND_Y);
    EXPECT_EQ(first.img, 'N');
    EXPECT_TRUE(first.thrown);
    EXPECT_FALSE(first.landed);
    EXPECT_EQ(first.vel_y, 0);

    // Next frame it lands where it was left; the thrower is taken out of its reach.
    thrower.set_position(test::centre(12), GROUND_Y);
    world.frame();
    ASSERT_EQ(world.level->bananas.size(), 1u);
    EXPECT_TRUE(world.level->bananas[0].landed);
    EXPECT_EQ(world.level->bananas[0].get_x(), test::centre(5) + 10);
    // One sound for the throw and one for the landing.
    EXPECT_EQ(world.count(SND_BANANA), 2);

    // Jump and throw in the air, long enough after the first throw.
    world.frame(0, INPUT_JUMP, 60);
    world.frame(0, INPUT_FIRE);
    ASSERT_EQ(world.level->bananas.size(), 2u);
    const Banana &second = world.level->bananas[1];
    EXPECT_EQ(second.get_x(), thrower.get_x());
    EXPECT_EQ(second.get_y(), thrower.get_y());
    EXPECT_LT(second.get_y(), GROUND_Y);
    EXPECT_FALSE(second.landed);
    EXPECT_EQ(second.vel_y, 0);
    EXPECT_EQ(thrower.banana_count, 0);
    world.frame();
    EXPECT_EQ(world.level->bananas[1].vel_y, -2) << "it has begun to fall";
    EXPECT_TRUE(world.level->bananas[0].landed) << "the first one is still a trap";
}

// It takes three frames at the same spot: the throw, the landing, and then the hit. The thrower
// has no special protection once the trap is armed.
TEST(Throw, ThrowerIsHitByItsOwnTrapOnceItHasLanded)
{
    World world(flat_rows(20));
    world.player(1).alive = false;
    world.player(0).set_position(test::centre(5), GROUND_Y);
    world.player(0).banana_count = 1;
    world.frame(INPUT_FIRE);  // thrown
    world.frame();            // lands
    EXPECT_FALSE(world.player(0).bananized);
    world.frame();  // hits
    EXPECT_TRUE(world.player(0).bananized);
    EXPECT_TRUE(world.level->bananas.empty());
}

// One second is 100 ticks, so 11 ticks take off 0.11. The time is not held at zero: 0.05 becomes
// -0.06. The game also ends when the time is already 0 and no ticks pass.
TEST(Clock, RunsOnTicksAndEndsTheGameAtZeroOrBelow)
{
    struct Case {
        double time_before;
        int elapsed;
        double time_after;
        int status;
    };
    const Case cases[] = {
        {0.11, 11, 0.0, GAME_OVER}, {0.12, 11, 0.01, PLAY_ON},  {0.05, 11, -0.06, GAME_OVER},
        {0.0, 0, 0.0, GAME_OVER},   {1.0, 100, 0.0, GAME_OVER}, {120.0, 37, 119.63, PLAY_ON},
        {0.5, 0, 0.5, PLAY_ON},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.time_before) + " s, " + std::to_string(c.elapsed) + " ticks");
        World world(flat_rows(20));
        world.player(1).set_position(test::centre(12), GROUND_Y);
        world.level->time_left = c.time_before;
        EXPECT_EQ(world.frame(0, 0, c.elapsed), c.status);
        EXPECT_NEAR(world.level->time_left, c.time_after, 1e-9);
        if (c.time_after == 0.0) {
            // The near check above would accept a tiny positive remainder, but with one the game
            // would go on for another frame, so the zero cases are compared exactly as well.
            EXPECT_EQ(world.level->time_left, 0.0) << "exactly zero";
        }
        EXPECT_EQ(world.level->last_tick, ticks);
    }
}

// Game over does not cut the frame short: the ufo moves its 15 pixels, the flying banana starts to
// fall and the clock loses 0.11 seconds.
TEST(Clock, WithBothPlayersDeadTheOtherPassesStillRunAndTheGameIsOver)
{
    World world(flat_rows(20));
    world.player(0).alive = false;
    world.player(1).alive = false;
    // Moves player 1 off the default spot, leaving dead player 0 alone on the lying banana.
    world.player(1).set_position(test::centre(12), GROUND_Y);
    Enemy &ufo = world.add_enemy<Ufo>(test::centre(8), GROUND_Y);
    world.add_banana(test::centre(3), 5 * 32 + 16, true, false);
    world.add_banana(test::centre(0), GROUND_Y, false, false);  // under dead player 0: stays

    EXPECT_EQ(world.frame(), GAME_OVER);
    EXPECT_EQ(ufo.get_x(), test::centre(8) - 15);
    EXPECT_EQ(world.level->bananas[0].vel_y, -2);
    EXPECT_EQ(world.level->bananas.size(), 2u);
    EXPECT_DOUBLE_EQ(world.level->time_left, 120.0 - 0.11);
}

// The check for two dead players comes before the players' turns, so a death during a move is
// noticed only in the next frame. The rest of that turn still runs, which is why the dying player
// throws its banana.
TEST(PlayerPass, DyingInItsOwnMoveStillThrowsAndTheGameEndsOneFrameLater)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'V';
    World world(rows);
    world.player(1).alive = false;
    Player &player = world.player(0);
    // The centre is at 394 and the water top is row 13's upper edge, 416. Resting on it means a
    // centre of 400, only 6 pixels down, so a fall of 8 reaches it in one move. The banana appears
    // at that corrected height.
    player.set_position(test::centre(5), 12 * 32 + 10);
    player.in_air = true;
    player.vel_y = -8;  // lands on the water top in this move
    player.banana_count = 1;

    EXPECT_EQ(world.frame(INPUT_FIRE), PLAY_ON);
    EXPECT_FALSE(player.alive);
    EXPECT_EQ(player.banana_count, 0);
    ASSERT_EQ(world.level->bananas.size(), 1u);
    EXPECT_EQ(world.level->bananas[0].get_y(), 12 * 32 + 16);
    EXPECT_EQ(world.sounds, std::vector<int>{SND_BANANA}) << "an own death plays nothing";
    EXPECT_EQ(world.frame(), GAME_OVER);
}

// A stun stops movement but not the other parts of a turn. The pickup is settled before the turn,
// so a banana taken in a frame can be thrown in that same frame.
TEST(PlayerPass, AStunnedPlayerStillPicksUpThrowsAndRevives)
{
    std::vector<std::string> rows = flat_rows(20);
    rows[13][5] = 'M';
    World world(rows);
    Player &player = world.player(0);
    player.set_position(test::centre(8), GROUND_Y);
    player.bananize();
    world.player(1).alive = false;
    world.player(1).set_position(test::centre(15), GROUND_Y);
    world.add_banana(test::centre(8), GROUND_Y, false, false);

    world.frame(INPUT_FIRE);  // picks it up, then throws it
    EXPECT_TRUE(player.bananized);
    EXPECT_EQ(player.banana_count, 0);
    ASSERT_EQ(world.level->bananas.size(), 1u);
    EXPECT_TRUE(world.level->bananas[0].thrown);

    player.set_position(test::centre(5), GROUND_Y);
    // After 11 and 60 ticks the stun of 300 is still running, so the revival happens during it.
    // The player has not moved, and so player 1 appears exactly on the centre of the tile.
    world.frame(INPUT_FIRE, 0, 60);
    EXPECT_TRUE(player.bananized);
    EXPECT_TRUE(world.player(1).alive);
    EXPECT_EQ(world.player(1).get_x(), test::centre(5));
}
