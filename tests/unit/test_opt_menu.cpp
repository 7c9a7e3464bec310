// The options menu, driven through the keyboard buffer: the menu blocks in readkey, so the keys
// of a case are queued before the call.
#include <allegro.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "app/opt_menu.h"
#include "tests/support/support.h"

namespace {

const int UP = KEY_UP << 8;
const int DOWN = KEY_DOWN << 8;
const int ENTER = (KEY_ENTER << 8) | '\r';
const int SPACE = (KEY_SPACE << 8) | ' ';
const int ESC = (KEY_ESC << 8) | 27;
const int X = (KEY_X << 8) | 'x';

// Keys queued after every case: from any entry they lead to "Return" and choose it, so a menu
// that went wrong still returns instead of waiting for ever. A correct menu leaves them unread.
const std::vector<int> WAY_OUT = {DOWN, DOWN, ENTER};

// Runs the menu. Should it still wait for keys after a few seconds (a menu that went wrong can
// miss "Return"), Down and Enter are pressed over and over until it returns, and rescued is set.
int run_menu(BITMAP *buffer, bool *rescued)
{
    std::atomic<bool> done(false);
    *rescued = false;
    std::thread watchdog([&done, rescued] {
        const auto rescue_at = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < rescue_at) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        while (!done) {
            *rescued = true;
            simulate_keypress(DOWN);
            simulate_keypress(ENTER);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const int result = options_menu(buffer);
    done = true;
    watchdog.join();
    return result;
}

struct MenuCase {
    const char *what;
    std::vector<int> keys;
    int result;
};

void PrintTo(const MenuCase &c, std::ostream *os)
{
    *os << c.what;
}

class OptionsMenuKeys : public testing::TestWithParam<MenuCase> {};

TEST_P(OptionsMenuKeys, ReturnsWhetherTheResetWasChosen)
{
    const MenuCase &c = GetParam();
    clear_keybuf();
    for (int k : c.keys) {
        simulate_keypress(k);
    }
    for (int k : WAY_OUT) {
        simulate_keypress(k);
    }
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    bool rescued = false;
    const int result = run_menu(buffer, &rescued);
    destroy_bitmap(buffer);
    ASSERT_FALSE(rescued) << c.what << ": the menu never returned";
    EXPECT_EQ(result, c.result) << c.what;
    // The menu returns on the last key of the case, not earlier and not later.
    EXPECT_EQ(test::keys_left(), static_cast<int>(WAY_OUT.size())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsMenuKeys,
    testing::Values(
        MenuCase{"Not to be, then Return", {DOWN, ENTER, DOWN, ENTER}, 1},
        MenuCase{"Return alone", {DOWN, DOWN, ENTER}, 0},
        MenuCase{"Not to be, To be, Return", {DOWN, ENTER, UP, ENTER, DOWN, DOWN, ENTER}, 1},
        MenuCase{"Space chooses like Enter", {DOWN, SPACE, DOWN, SPACE}, 1},
        MenuCase{"To be does nothing", {ENTER, SPACE, DOWN, DOWN, ENTER}, 0},
        MenuCase{"Up on To be stays there", {UP, DOWN, ENTER, DOWN, ENTER}, 1},
        MenuCase{"Down on Return stays there", {DOWN, DOWN, DOWN, UP, ENTER, DOWN, ENTER}, 1},
        MenuCase{"Escape and X do nothing", {ESC, X, DOWN, ESC, ENTER, X, DOWN, ESC, ENTER}, 1},
        MenuCase{"Not to be twice, then Return", {DOWN, ENTER, ENTER, DOWN, ENTER}, 1}));

// The menu as it must look with the given entry highlighted: a black screen, the three entries
// centred on x 320 at y 240, 250 and 260, red when highlighted, green otherwise.
BITMAP *expected_menu(int highlighted)
{
    const char *entries[] = {"To be", "Not to be", "Return"};
    BITMAP *expected = create_bitmap(SCREEN_W, SCREEN_H);
    clear_bitmap(expected);
    for (int i = 0; i < 3; ++i) {
        const int colour = i == highlighted ? makecol(255, 0, 0) : makecol(0, 255, 0);
        textout_centre_ex(expected, font, entries[i], 320, 240 + 10 * i, colour, -1);
    }
    return expected;
}

TEST(OptionsMenuDrawing, EntriesCentredTenPixelsApartHighlightedRed)
{
    clear_keybuf();
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(buffer, makecol(10, 20, 30));
    clear_to_color(screen, makecol(10, 20, 30));
    for (int k : WAY_OUT) {
        simulate_keypress(k);
    }
    bool rescued = false;
    ASSERT_EQ(run_menu(buffer, &rescued), 0);
    ASSERT_FALSE(rescued);

    // The last drawing before "Return" was chosen shows "Return" highlighted.
    BITMAP *expected = expected_menu(2);
    EXPECT_EQ(test::differing_pixels(buffer, expected), 0);
    EXPECT_EQ(test::differing_pixels(screen, expected), 0) << "the drawing is copied to the screen";
    destroy_bitmap(expected);
    destroy_bitmap(buffer);
}

TEST(OptionsMenuDrawing, DrawsStraightOntoTheScreenWhenItIsTheBuffer)
{
    clear_keybuf();
    clear_to_color(screen, makecol(10, 20, 30));
    simulate_keypress(DOWN);
    simulate_keypress(ENTER);
    simulate_keypress(DOWN);
    simulate_keypress(ENTER);
    bool rescued = false;
    ASSERT_EQ(run_menu(screen, &rescued), 1);
    ASSERT_FALSE(rescued);

    BITMAP *expected = expected_menu(2);
    EXPECT_EQ(test::differing_pixels(screen, expected), 0);
    destroy_bitmap(expected);
}

}  // namespace
