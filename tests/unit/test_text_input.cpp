// The name prompt. It empties the keyboard buffer before its first readkey, so keys queued
// before the call would be thrown away: a typist thread queues a key of its own first, waits
// until the prompt has emptied the buffer, and then types the keys of the case.
#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/helper.h"
#include "tests/support/support.h"

namespace {

int letter(char c)
{
    const char upper = static_cast<char>(c & ~0x20);
    return ((KEY_A + (upper - 'A')) << 8) | static_cast<unsigned char>(c);
}

const int ENTER = (KEY_ENTER << 8) | '\r';
const int BACKSPACE = (KEY_BACKSPACE << 8) | 8;
const int DEL = (KEY_DEL << 8) | 127;
const int SPACE = (KEY_SPACE << 8) | ' ';
const int LEFT = KEY_LEFT << 8;
const int UP = KEY_UP << 8;
const int DIGIT_1 = (KEY_1 << 8) | '1';
const int STOP = (KEY_STOP << 8) | '.';
const int CTRL_A = (KEY_A << 8) | 1;
// An e with an acute accent in Latin-1: not a letter for isalpha in the default locale.
const int E_ACUTE = (KEY_E << 8) | 0xe9;

// A letter that is in the buffer when the prompt opens: the prompt must throw it away.
const int TYPED_BEFORE = letter('q');

class Typist {
public:
    explicit Typist(std::vector<int> keys)
    {
        clear_keybuf();
        simulate_keypress(TYPED_BEFORE);
        thread_ = std::thread([keys] {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (keypressed() && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            for (int k : keys) {
                simulate_keypress(k);
            }
        });
    }
    ~Typist() { thread_.join(); }
    Typist(const Typist &) = delete;
    Typist &operator=(const Typist &) = delete;

private:
    std::thread thread_;
};

// Runs the prompt with the main menu's length over a buffer of its own; returns the text.
std::string type_name(const std::vector<int> &keys, char *text)
{
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    {
        Typist typist(keys);
        text_input(buffer, text, 5);
    }
    destroy_bitmap(buffer);
    return text;
}

struct NameCase {
    const char *what;
    std::vector<int> keys;
    const char *name;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.what;
}

class TextInputKeys : public testing::TestWithParam<NameCase> {};

TEST_P(TextInputKeys, KeepsUpToThreeLettersAsTyped)
{
    const NameCase &c = GetParam();
    char text[8] = {'o', 'l', 'd', 0, 0, 0, 0, 0};
    EXPECT_EQ(type_name(c.keys, text), c.name) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextInputKeys,
    testing::Values(
        NameCase{"letters keep their case", {letter('a'), letter('B'), letter('c'), ENTER}, "aBc"},
        NameCase{"digits, punctuation, space, arrows and control keys add nothing",
                 {DIGIT_1, STOP, SPACE, LEFT, UP, CTRL_A, E_ACUTE, letter('Z'), DIGIT_1, ENTER},
                 "Z"},
        NameCase{"a fourth letter is ignored",
                 {letter('a'), letter('b'), letter('c'), letter('d'), ENTER},
                 "abc"},
        NameCase{
            "after a Backspace a third letter fits again",
            {letter('a'), letter('b'), letter('c'), letter('d'), BACKSPACE, letter('e'), ENTER},
            "abe"},
        NameCase{"Backspace takes back the last letter",
                 {letter('a'), letter('b'), BACKSPACE, letter('c'), ENTER},
                 "ac"},
        NameCase{
            "Delete acts as Backspace", {letter('a'), letter('b'), DEL, letter('c'), ENTER}, "ac"},
        NameCase{"Backspace and Delete with no letters do nothing",
                 {BACKSPACE, DEL, letter('x'), ENTER},
                 "x"},
        NameCase{"more Backspaces than letters",
                 {letter('a'), BACKSPACE, DEL, BACKSPACE, letter('b'), ENTER},
                 "b"},
        NameCase{"everything taken back", {letter('a'), letter('b'), BACKSPACE, DEL, ENTER}, ""},
        NameCase{"Enter at once gives an empty name", {ENTER}, ""}));

TEST(TextInput, ClearsTheFirstFourCharactersAndNothingBeyond)
{
    char text[8] = {'W', 'X', 'Y', 'Z', '!', '?', 0, 0};
    type_name({ENTER}, text);
    EXPECT_EQ(std::string(text, 6), std::string("\0\0\0\0!?", 6));
}

TEST(TextInput, KeysTypedAfterEnterAreThrownAway)
{
    // The letters before Enter each make the prompt redraw and wait for vsync, so all the keys
    // are in the buffer long before Enter is read.
    char text[8] = {};
    EXPECT_EQ(type_name({letter('a'), letter('b'), letter('c'), ENTER, letter('z'), UP}, text),
              "abc");
    EXPECT_EQ(test::keys_left(), 0);
}

// What the screen shows when the prompt opens: a dark blue screen with an orange block where the
// name will be written.
void draw_known_picture(BITMAP *bitmap)
{
    clear_to_color(bitmap, makecol(0, 0, 128));
    rectfill(bitmap, 290, 230, 350, 250, makecol(200, 100, 0));
}

// The picture with the name in white centred on (320, 240).
BITMAP *expected_prompt(const char *name)
{
    BITMAP *expected = create_bitmap(SCREEN_W, SCREEN_H);
    draw_known_picture(expected);
    textout_centre_ex(expected, font, name, 320, 240, makecol(255, 255, 255), -1);
    return expected;
}

TEST(TextInputDrawing, NameInWhiteCentredOverTheScreenAsItWas)
{
    draw_known_picture(screen);
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(buffer, makecol(0, 255, 0));
    char text[8] = {};
    {
        Typist typist({letter('A'), letter('b'), DIGIT_1, ENTER});
        text_input(buffer, text, 5);
    }
    BITMAP *expected = expected_prompt("Ab");
    EXPECT_EQ(test::differing_pixels(buffer, expected), 0);
    EXPECT_EQ(test::differing_pixels(screen, expected), 0) << "the buffer is copied to the screen";
    destroy_bitmap(expected);
    destroy_bitmap(buffer);
}

TEST(TextInputDrawing, TakenBackLetterDisappears)
{
    draw_known_picture(screen);
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    char text[8] = {};
    {
        Typist typist({letter('M'), letter('W'), letter('W'), BACKSPACE, ENTER});
        text_input(buffer, text, 5);
    }
    BITMAP *expected = expected_prompt("MW");
    EXPECT_EQ(test::differing_pixels(buffer, expected), 0);
    destroy_bitmap(expected);
    destroy_bitmap(buffer);
}

// A pixel of the glyphs of text when it is drawn centred on (320, 240).
bool glyph_pixel(const char *text, int *gx, int *gy)
{
    BITMAP *glyphs = create_bitmap(SCREEN_W, SCREEN_H);
    clear_bitmap(glyphs);
    textout_centre_ex(glyphs, font, text, 320, 240, makecol(255, 255, 255), -1);
    bool found = false;
    for (int y = 240; y < 248 && !found; ++y) {
        for (int x = 300; x < 340 && !found; ++x) {
            if (getpixel(glyphs, x, y) != 0) {
                *gx = x;
                *gy = y;
                found = true;
            }
        }
    }
    destroy_bitmap(glyphs);
    return found;
}

TEST(TextInputDrawing, EachLetterShowsOnTheScreenBeforeEnter)
{
    draw_known_picture(screen);
    int gx = 0;
    int gy = 0;
    ASSERT_TRUE(glyph_pixel("H", &gx, &gy));
    const int white = makecol(255, 255, 255);
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    char text[8] = {};
    bool shown = false;
    clear_keybuf();
    simulate_keypress(TYPED_BEFORE);
    std::thread typist([&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (keypressed() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        simulate_keypress(letter('H'));
        while (!shown && std::chrono::steady_clock::now() < give_up) {
            shown = getpixel(screen, gx, gy) == white;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        simulate_keypress(ENTER);
    });
    text_input(buffer, text, 5);
    typist.join();
    EXPECT_TRUE(shown) << "the letter reached the screen while the prompt waited for the next key";
    EXPECT_STREQ(text, "H");
    destroy_bitmap(buffer);
}

TEST(TextInputDrawing, NothingIsDrawnBeforeTheFirstKey)
{
    draw_known_picture(screen);
    BITMAP *buffer = create_bitmap(SCREEN_W, SCREEN_H);
    clear_to_color(buffer, makecol(0, 255, 0));
    char text[8] = {};
    {
        Typist typist({ENTER});
        text_input(buffer, text, 5);
    }
    const int green = makecol(0, 255, 0);
    EXPECT_EQ(getpixel(buffer, 0, 0), green);
    EXPECT_EQ(getpixel(buffer, 320, 240), green);
    destroy_bitmap(buffer);
}

TEST(TextInputDrawing, DrawsStraightOntoTheScreenWhenItIsTheBuffer)
{
    draw_known_picture(screen);
    char text[8] = {};
    {
        Typist typist({letter('z'), letter('Q'), letter('x'), ENTER});
        text_input(screen, text, 5);
    }
    BITMAP *expected = expected_prompt("zQx");
    EXPECT_EQ(test::differing_pixels(screen, expected), 0);
    destroy_bitmap(expected);
}

}  // namespace
