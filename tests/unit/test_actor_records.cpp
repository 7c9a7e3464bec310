// The players', bananas' and enemies' starting values and the players' small operations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actors/banana.h"
#include "actors/e_bounce.h"
#include "actors/e_fish.h"
#include "actors/e_plant.h"
#include "actors/e_ufo.h"
#include "actors/player.h"
#include "core/ticks.h"

namespace {

// Builds actors without a level or drawing, calls their small operations and compares the fields
// afterwards. Time comes from the shared `ticks`, which a test sets by hand before the call that
// reads it. Fresh, reset and cured players are held against the one list of defaults here; it
// leaves out `alive`, the position and `bananized_until`, because a reset keeps those. The enemy
// tests run over the table KINDS instead, so a new kind needs a row there to be covered.
void expect_player_defaults(const Player &player, int throw_ticks)
{
    EXPECT_EQ(player.vel_y, 0);
    EXPECT_EQ(player.base_speed, 10);
    EXPECT_EQ(player.base_jump, 15);
    EXPECT_EQ(player.speed, 10);
    EXPECT_EQ(player.jump, 15);
    EXPECT_FALSE(player.in_air);
    EXPECT_EQ(player.img, '0');
    EXPECT_EQ(player.get_img(), '0');
    EXPECT_FALSE(player.bananized);
    EXPECT_EQ(player.banana_count, 0);
    EXPECT_EQ(player.bananas_left(), 0);
    EXPECT_EQ(player.last_throw, throw_ticks);
}

TEST(PlayerRecord, StartsWithItsOwnValues)
{
    ticks = 1234;
    const Player player;
    expect_player_defaults(player, 1234);
}

// A player as a game leaves it: out of play, carrying another look and a stun.
Player worn_player()
{
    // Set before the player is made, since bananize() counts from it: 700 + 300 gives the 1000
    // that later tests expect.
    ticks = 700;
    Player player;
    player.set_position(300, 200);
    player.alive = false;
    player.vel_y = -8;
    player.in_air = true;
    // The same speed, jump and picture as the Plant row of KINDS.
    player.schizo(5, 0, '3');
    player.bananize();  // until 1000
    player.banana_count = 4;
    // Differs from the 700 of construction, so a test can tell a kept value from a rewritten one.
    player.last_throw = 650;
    return player;
}

TEST(PlayerRecord, ResetLeavesADeadPlayerDeadWhereItDied)
{
    Player player = worn_player();
    // Far from 650 and 700, so a last_throw of 5000 can only come from the reset itself.
    ticks = 5000;
    player.reset();
    expect_player_defaults(player, 5000);
    EXPECT_FALSE(player.alive);
    EXPECT_EQ(player.get_x(), 300);
    EXPECT_EQ(player.get_y(), 200);
    // The reset clears the flag but not the end time, which is still 700 + 300.
    EXPECT_EQ(player.bananized_until, 1000);
}

TEST(PlayerRecord, ResetKeepsALivingPlayerInPlay)
{
    Player player = worn_player();
    player.alive = true;
    ticks = 5000;
    player.reset();
    expect_player_defaults(player, 5000);
    EXPECT_TRUE(player.alive);
}

TEST(PlayerRecord, SchizoTakesAPlantsTraitsAndCureGivesThemBack)
{
    Player player;
    player.schizo(5, 0, '3');
    EXPECT_EQ(player.speed, 5);
    EXPECT_EQ(player.jump, 0);
    EXPECT_EQ(player.get_img(), '3');
    // The base values must stay untouched, as they are what the cure copies back.
    EXPECT_EQ(player.base_speed, 10);
    EXPECT_EQ(player.base_jump, 15);

    player.cure_schizo();
    EXPECT_EQ(player.speed, 10);
    EXPECT_EQ(player.jump, 15);
    EXPECT_EQ(player.get_img(), '0');
}

// The cure gives back the player's own values, whatever they are.
TEST(PlayerRecord, CureRestoresTheBaseValues)
{
    Player player;
    // 12 and 7 are neither the defaults 10 and 15 nor the 15 and 25 taken on below, so a cure that
    // wrote fixed numbers would fail.
    player.base_speed = 12;
    player.base_jump = 7;
    player.schizo(15, 25, '2');
    player.cure_schizo();
    EXPECT_EQ(player.speed, 12);
    EXPECT_EQ(player.jump, 7);
    EXPECT_EQ(player.get_img(), '0');
}

TEST(PlayerRecord, CureTouchesNothingElse)
{
    Player player = worn_player();
    player.cure_schizo();
    // The stun and the borrowed traits are independent: curing one must not end the other.
    EXPECT_TRUE(player.bananized);
    EXPECT_EQ(player.bananized_until, 1000);
    EXPECT_EQ(player.banana_count, 4);
    EXPECT_FALSE(player.alive);
    EXPECT_TRUE(player.in_air);
    EXPECT_EQ(player.vel_y, -8);
    EXPECT_EQ(player.last_throw, 650);
    EXPECT_EQ(player.get_x(), 300);
    EXPECT_EQ(player.get_y(), 200);
}

TEST(PlayerRecord, CureOfAnUntouchedPlayerChangesNothing)
{
    ticks = 10;
    Player player;
    player.cure_schizo();
    expect_player_defaults(player, 10);
}

TEST(PlayerRecord, BananizeWhileStunnedRestartsTheStun)
{
    Player player;
    ticks = 100;
    player.bananize();
    EXPECT_TRUE(player.bananized);
    EXPECT_EQ(player.bananized_until, 400);
    // With 150 ticks of the stun left, the new end is 250 + 300 = 550; the remainder is not added
    // on top.
    ticks = 250;
    player.bananize();
    EXPECT_TRUE(player.bananized);
    EXPECT_EQ(player.bananized_until, 550);
}

TEST(BananaRecord, StartsLyingNotThrown)
{
    const Banana banana;
    EXPECT_EQ(banana.vel_y, 0);
    EXPECT_EQ(banana.img, 'B');
    EXPECT_FALSE(banana.thrown);
    EXPECT_FALSE(banana.landed);
}

// One row of expectations for an enemy. `make` builds a new object at each call, so no test sees
// what another did to it.
struct Kind {
    const char *name;
    std::function<std::unique_ptr<Enemy>()> make;
    char img;
    int speed;
    int jump;
    bool bananizable;
};

const Kind KINDS[] = {
    {"Bouncer", [] { return std::make_unique<Bouncer>(); }, '1', 10, 10, true},
    {"Ufo", [] { return std::make_unique<Ufo>(); }, '2', 15, 25, true},
    {"Plant", [] { return std::make_unique<Plant>(); }, '3', 5, 0, false},
    {"Fish", [] { return std::make_unique<Fish>(); }, '4', 10, 20, true},
};

TEST(EnemyRecord, EachKindStartsWithItsValues)
{
    for (const Kind &kind : KINDS) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<Enemy> enemy = kind.make();
        EXPECT_EQ(enemy->img, kind.img);
        EXPECT_EQ(enemy->speed, kind.speed);
        // Field and getter are both compared, so they cannot drift apart.
        EXPECT_EQ(enemy->get_speed(), kind.speed);
        EXPECT_EQ(enemy->jump, kind.jump);
        EXPECT_EQ(enemy->get_jump(), kind.jump);
        EXPECT_EQ(enemy->state, STATE_LEFT);
        EXPECT_EQ(enemy->vel_y, 0);
        EXPECT_FALSE(enemy->bananized);
    }
}

TEST(EnemyRecord, PlantsAloneIgnoreBananas)
{
    for (const Kind &kind : KINDS) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<Enemy> enemy = kind.make();
        enemy->set_position(100, 200);
        enemy->bananize();
        // For a plant the call is made all the same and must leave the flag false.
        EXPECT_EQ(enemy->bananized, kind.bananizable);
        // Nothing else about it changes.
        EXPECT_EQ(enemy->get_x(), 100);
        EXPECT_EQ(enemy->get_y(), 200);
        EXPECT_EQ(enemy->get_speed(), kind.speed);
        EXPECT_EQ(enemy->get_jump(), kind.jump);
        EXPECT_EQ(enemy->state, STATE_LEFT);
        EXPECT_EQ(enemy->img, kind.img);
    }
}

}  // namespace
