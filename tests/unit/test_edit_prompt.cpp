// The editor's one-line prompt: the editing keys, Enter and Escape, and Tab completing file
// names in a directory of the test's own.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "edit/text_prompt.h"
#include "tests/support/support.h"

namespace {

// One key press as the three arguments of TextPrompt::key. A character of 0 means that the press
// types nothing, so the scancode and the shift flags have to tell the prompt what to do.
struct Key {
    int scancode;
    int shifts;
    int character;
};

const Key LEFT = {KEY_LEFT, 0, 0};
const Key RIGHT = {KEY_RIGHT, 0, 0};
const Key HOME = {KEY_HOME, 0, 0};
const Key END = {KEY_END, 0, 0};
// Backspace, Delete and Tab carry control characters (8, 127 and 9), which must act as keys and
// not go into the line as text.
const Key BACKSPACE = {KEY_BACKSPACE, 0, 8};
const Key DEL = {KEY_DEL, 0, 127};
const Key CTRL_LEFT = {KEY_LEFT, KB_CTRL_FLAG, 0};
const Key CTRL_RIGHT = {KEY_RIGHT, KB_CTRL_FLAG, 0};
const Key CTRL_BACKSPACE = {KEY_BACKSPACE, KB_CTRL_FLAG, 0};
// Ctrl with a letter carries the letter's place in the alphabet as its character: A is 1, E 5, K
// 11, U 21 and W 23.
const Key CTRL_A = {KEY_A, KB_CTRL_FLAG, 1};
const Key CTRL_E = {KEY_E, KB_CTRL_FLAG, 5};
const Key CTRL_W = {KEY_W, KB_CTRL_FLAG, 23};
const Key CTRL_U = {KEY_U, KB_CTRL_FLAG, 21};
const Key CTRL_K = {KEY_K, KB_CTRL_FLAG, 11};
const Key TAB = {KEY_TAB, 0, 9};

// A letter key as the keyboard gives it: its scancode with the character it types.
Key typed(char c)
{
    // Allegro numbers its letter scancodes in a row from KEY_A, so 'x' becomes KEY_A + 23. A typed
    // 'a' thus has the scancode of CTRL_A, and only the flags and the character tell them apart.
    // Other characters, such as '.', go with scancode 0.
    if (c >= 'a' && c <= 'z') {
        return {KEY_A + (c - 'a'), 0, c};
    }
    return {0, 0, c};
}

struct EditCase {
    const char *what;
    const char *text;  // the line the prompt opens with, the cursor at its end
    std::vector<Key> keys;
    const char *after;
    size_t cursor;
};

// Ctrl+Left stops at the start of a word and Ctrl+Right at its end. In "a/bc/de" two Ctrl+Left go
// from 7 to 5 and then 2, so the x lands before "bc"; two Ctrl+Right go from 0 to 1 and then 4, so
// it lands after "bc". The last case leaves out a letter with Alt, a function key, a character
// beyond ASCII and a control character, and the cursor stays at 1.
const EditCase EDIT_CASES[] = {
    {"letters go in at the cursor", "abc", {LEFT, LEFT, typed('x')}, "axbc", 2},
    {"Home and End", "abc", {HOME, typed('x'), END, typed('y')}, "xabcy", 5},
    {"Right stops at the end, Left at the start",
     "ab",
     {RIGHT, LEFT, LEFT, LEFT, typed('.')},
     ".ab",
     1},
    {"Backspace takes the character before the cursor", "abc", {LEFT, BACKSPACE}, "ac", 1},
    {"Backspace at the start does nothing", "abc", {HOME, BACKSPACE}, "abc", 0},
    {"Delete takes the character at the cursor", "abc", {HOME, DEL}, "bc", 0},
    {"Delete at the end does nothing", "abc", {DEL}, "abc", 3},
    {"Ctrl+A and Ctrl+E go to the start and the end; a plain a is typed",
     "bc",
     {CTRL_A, typed('a'), CTRL_E, typed('d')},
     "abcd",
     4},
    {"Ctrl+W deletes back to the last '/'", "media/grass01.lvl", {CTRL_W}, "media/", 6},
    {"Ctrl+W again takes the directory", "media/grass01.lvl", {CTRL_W, CTRL_W}, "", 0},
    {"Ctrl+Backspace is Ctrl+W", "a b/cd", {CTRL_BACKSPACE}, "a b/", 4},
    {"Ctrl+U deletes to the start", "levels/new.lvl", {LEFT, LEFT, LEFT, LEFT, CTRL_U}, ".lvl", 0},
    {"Ctrl+K deletes to the end", "levels/new.lvl", {HOME, CTRL_RIGHT, CTRL_K}, "levels", 6},
    {"Ctrl+Left goes back a word at a time",
     "a/bc/de",
     {CTRL_LEFT, CTRL_LEFT, typed('x')},
     "a/xbc/de",
     3},
    {"Ctrl+Right goes on a word at a time",
     "a/bc/de",
     {HOME, CTRL_RIGHT, CTRL_RIGHT, typed('x')},
     "a/bcx/de",
     5},
    {"what types no printable character is left out",
     "a",
     {{KEY_A, KB_ALT_FLAG, 'a'}, {KEY_F1, 0, 0}, {0, 0, 0xe9}, {0, 0, 7}},
     "a",
     1},
};

TEST(EditPrompt, TheEditingKeysChangeTheLineAtTheCursor)
{
    for (const EditCase &c : EDIT_CASES) {
        TextPrompt prompt("open:", c.text);
        for (const Key &key : c.keys) {
            // Checked at each press, so that a key which does nothing, such as Backspace at the
            // start, is also seen to keep the prompt open.
            EXPECT_EQ(prompt.key(key.scancode, key.shifts, key.character), TextPrompt::EDITING)
                << c.what;
        }
        EXPECT_EQ(prompt.text(), c.after) << c.what;
        EXPECT_EQ(prompt.cursor(), c.cursor) << c.what;
    }
}

TEST(EditPrompt, EnterAcceptsAndEscapeCancels)
{
    TextPrompt prompt("save as:", "x.lvl");
    // The result only reports the key. The prompt keeps its text and goes on taking keys, which is
    // why one prompt can serve for all three presses.
    EXPECT_EQ(prompt.key(KEY_ENTER, 0, 13), TextPrompt::ACCEPTED);
    EXPECT_EQ(prompt.key(KEY_ENTER_PAD, 0, 13), TextPrompt::ACCEPTED);
    EXPECT_EQ(prompt.key(KEY_ESC, 0, 27), TextPrompt::CANCELLED);
    EXPECT_EQ(prompt.text(), "x.lvl");
    EXPECT_EQ(prompt.question(), "save as:");
}

TEST(EditPrompt, TheLineStopsAtTheLongestPath)
{
    // One character short of the limit: the 'b' fills the line and the 'c' is dropped, so the last
    // character tells which of them was refused.
    TextPrompt prompt("open:", std::string(TextPrompt::MAX_LENGTH - 1, 'a'));
    prompt.key(0, 0, 'b');
    prompt.key(0, 0, 'c');
    EXPECT_EQ(prompt.text().size(), TextPrompt::MAX_LENGTH);
    EXPECT_EQ(prompt.text().back(), 'b');
}

TEST(EditPrompt, ALongLineShowsThePartAroundTheCursor)
{
    TextPrompt prompt("open:", "abcdefghij");
    // No position in a part five wide can be 99, so a call that left it unset would show.
    size_t at = 99;
    // The cursor stands after the last letter and needs a place of its own, so a width of 5 leaves
    // room for four letters, with the cursor at 4.
    EXPECT_EQ(prompt.shown(5, at), "ghij");
    EXPECT_EQ(at, 4u);
    // Seven steps take the cursor from 10 to 3, which is in view when the line is shown from its
    // first letter.
    for (int i = 0; i < 7; ++i) {
        prompt.key(KEY_LEFT, 0, 0);
    }
    EXPECT_EQ(prompt.shown(5, at), "abcde");
    EXPECT_EQ(at, 3u);
    EXPECT_EQ(prompt.shown(20, at), "abcdefghij");
}

class EditCompletion : public testing::Test {
protected:
    // The files are made by relative paths while HOME is set from dir's path, so the "~" cases
    // need the temporary directory to be the current one. Being a member, dir is built before this
    // body runs.
    EditCompletion()
    {
        std::filesystem::create_directories("levels");
        std::filesystem::create_directories("home/mine");
        for (const char *file :
             {"grass01.lvl", "grass01.inf", "grass02.lvl", "notes.txt", ".hidden.lvl",
              "levels/deep.lvl", "levels/deep.inf", "level.lvl", "home/mine/own.lvl"}) {
            test::write_file(file, "");
        }
        // The value is copied before setenv, which may make the pointer from getenv invalid.
        // had_home keeps an unset HOME apart from an empty one, so that the destructor can restore
        // either.
        const char *home = getenv("HOME");
        old_home = home ? home : "";
        had_home = home != nullptr;
        setenv("HOME", (dir.path() + "/home").c_str(), 1);
    }
    ~EditCompletion() override
    {
        if (had_home) {
            setenv("HOME", old_home.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

    test::TempDir dir;
    std::string old_home;
    bool had_home = false;
};

TEST_F(EditCompletion, TabCompletesAsFarAsTheNamesAgreeAndListsThem)
{
    // "lev" fits both level.lvl and levels/, which agree as far as "level", so the line grows to
    // that and both are listed. An empty name has nothing to grow by, but lists all that fits
    // except the hidden file. A single match is completed without a list.
    const struct {
        const char *typed;
        const char *after;
        std::vector<std::string> matches;
    } cases[] = {
        {"gr", "grass0", {"grass01.lvl", "grass02.lvl"}},
        {"grass01", "grass01.lvl", {}},  // the companion is no level
        {"levels", "levels/", {}},
        {"levels/", "levels/deep.lvl", {}},
        {"lev", "level", {"level.lvl", "levels/"}},
        {"", "", {"grass01.lvl", "grass02.lvl", "home/", "level.lvl", "levels/"}},
        {".h", ".hidden.lvl", {}},
        {"~/mi", "~/mine/", {}},
        {"x", "x", {}},
        {"nowhere/gr", "nowhere/gr", {}},
    };
    for (const auto &c : cases) {
        TextPrompt prompt("open:", c.typed, ".lvl");
        prompt.key(KEY_TAB, 0, 9);
        EXPECT_EQ(prompt.text(), c.after) << c.typed;
        EXPECT_EQ(prompt.cursor(), prompt.text().size()) << c.typed;
        EXPECT_EQ(prompt.matches(), c.matches) << c.typed;
        // A note is due just when Tab neither changed the line nor found names to list, as for
        // "x". The empty line stays as it is too, but its list takes the place of a note.
        EXPECT_EQ(prompt.note().empty(), std::string(c.after) != c.typed || !c.matches.empty())
            << c.typed << ": " << prompt.note();
    }
}

TEST_F(EditCompletion, TabCompletesTheNameBeforeTheCursorAndAnyKeyTakesTheListAway)
{
    // Four steps left put the cursor at 2, between "gr" and "tail". Tab then inserts "ass0" there,
    // which moves the cursor to 6 and leaves "tail" behind it.
    TextPrompt prompt("open:", "grtail");
    for (int i = 0; i < 4; ++i) {
        prompt.key(KEY_LEFT, 0, 0);
    }
    prompt.key(KEY_TAB, 0, 9);
    EXPECT_EQ(prompt.text(), "grass0tail");
    EXPECT_EQ(prompt.cursor(), 6u);
    // Without an extension every file is offered.
    EXPECT_EQ(prompt.matches(),
              (std::vector<std::string>{"grass01.inf", "grass01.lvl", "grass02.lvl"}));
    // The typed 2 takes the list away and makes the name "grass02", which fits one file, so the
    // next Tab completes it whole in front of "tail".
    prompt.key(0, 0, '2');
    EXPECT_TRUE(prompt.matches().empty());
    prompt.key(KEY_TAB, 0, 9);
    EXPECT_EQ(prompt.text(), "grass02.lvltail");
}

TEST_F(EditCompletion, AHomePathNamesTheHomeDirectory)
{
    TextPrompt prompt("save as:", "~/mine/own.lvl");
    EXPECT_EQ(prompt.path(), dir.path() + "/home/mine/own.lvl");
    // A "~" stands for the home directory only at the start of the path; further on it is an
    // ordinary name.
    EXPECT_EQ(TextPrompt("open:", "a/~/b.lvl").path(), "a/~/b.lvl");
}

}  // namespace
