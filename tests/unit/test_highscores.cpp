// The high-score table: the default table and where a qualifying score goes in it.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/helper.h"

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// A table with the given scores, named "n0" to "n9" from the top, so that moves show in the names.
void fill(highscores_t *table, const std::vector<int> &scores)
{
    // One score is read for each slot, so the vector must hold at least HIGHSCORE_COUNT values; a
    // shorter one would be read past its end.
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        const std::string name = "n" + std::to_string(i);
        // The tests pass uninitialised local arrays, and strcpy sets only the letters and one NUL.
        // Clearing first gives the remaining bytes of the name a known value.
        memset(table[i].name, 0, sizeof(table[i].name));
        strcpy(table[i].name, name.c_str());
        table[i].score = scores[i];
    }
}

// Turns the table into pairs that compare and print as a whole. Each name is read up to its first
// NUL, so the bytes behind it are not compared here; field() below is the one that sees them.
Entries entries(const highscores_t *table)
{
    Entries result;
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        result.emplace_back(table[i].name, table[i].score);
    }
    return result;
}

TEST(ResetHighscores, GivesQozWithTenDownToOne)
{
    highscores_t table[HIGHSCORE_COUNT];
    // None of these scores lies between 1 and 10 and none of the names is QOZ, so an entry that
    // the reset left alone would show up as a difference.
    fill(table, {500, 400, 300, 200, 100, 90, 80, 70, 60, 50});
    reset_highscores(table);
    const Entries expected = {{"QOZ", 10}, {"QOZ", 9}, {"QOZ", 8}, {"QOZ", 7}, {"QOZ", 6},
                              {"QOZ", 5},  {"QOZ", 4}, {"QOZ", 3}, {"QOZ", 2}, {"QOZ", 1}};
    EXPECT_EQ(entries(table), expected);
}

// One insertion: the scores before it, the new score, and the whole table expected after it.
// Because fill() names the old entries by position, the names in the expected table tell where
// each one came from.
struct InsertCase {
    const char *what;
    std::vector<int> before;
    int score;
    Entries after;
};

// GoogleTest finds this overload through the namespace of InsertCase, so the two must stay in the
// same one. Without it a parameter would be printed as raw bytes instead of its description.
void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.what;
}

class AddHighscore : public testing::TestWithParam<InsertCase> {};

TEST_P(AddHighscore, PutsTheScoreInItsPlace)
{
    const InsertCase &c = GetParam();
    highscores_t table[HIGHSCORE_COUNT];
    // The scores in before run from highest to lowest, which is the order the expected tables rely
    // on.
    fill(table, c.before);
    add_highscore(table, c.score, "NEW");
    EXPECT_EQ(entries(table), c.after) << c.what;
}

// The same scores that the reset test expects, but fill() gives them distinct names, so equal
// scores can still be told apart by name.
const std::vector<int> DEFAULTS = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// Every score here beats the tenth entry, so each case drops n9 and keeps the other nine in order.
// With 55, for example, n3 (60) stays at index 3, NEW takes index 4, and n4 to n8 move to indices
// 5 to 9. A tie goes below the entries already there: 70 against n2, n3 and n4 lands at index 5.
INSTANTIATE_TEST_SUITE_P(
    Table, AddHighscore,
    testing::Values(InsertCase{"above every entry: first, the rest move down, the tenth falls off",
                               DEFAULTS,
                               11,
                               {{"NEW", 11},
                                {"n0", 10},
                                {"n1", 9},
                                {"n2", 8},
                                {"n3", 7},
                                {"n4", 6},
                                {"n5", 5},
                                {"n6", 4},
                                {"n7", 3},
                                {"n8", 2}}},
                    InsertCase{"equal to the best: right below it",
                               DEFAULTS,
                               10,
                               {{"n0", 10},
                                {"NEW", 10},
                                {"n1", 9},
                                {"n2", 8},
                                {"n3", 7},
                                {"n4", 6},
                                {"n5", 5},
                                {"n6", 4},
                                {"n7", 3},
                                {"n8", 2}}},
                    InsertCase{"equal to three entries: directly below the lowest of them",
                               {90, 80, 70, 70, 70, 40, 30, 20, 10, 5},
                               70,
                               {{"n0", 90},
                                {"n1", 80},
                                {"n2", 70},
                                {"n3", 70},
                                {"n4", 70},
                                {"NEW", 70},
                                {"n5", 40},
                                {"n6", 30},
                                {"n7", 20},
                                {"n8", 10}}},
                    InsertCase{"between two entries: below the higher, above the lower",
                               {90, 80, 70, 60, 50, 40, 30, 20, 10, 5},
                               55,
                               {{"n0", 90},
                                {"n1", 80},
                                {"n2", 70},
                                {"n3", 60},
                                {"NEW", 55},
                                {"n4", 50},
                                {"n5", 40},
                                {"n6", 30},
                                {"n7", 20},
                                {"n8", 10}}},
                    InsertCase{"just above the tenth: replaces it, nothing moves",
                               {90, 80, 70, 60, 50, 40, 30, 20, 10, 5},
                               6,
                               {{"n0", 90},
                                {"n1", 80},
                                {"n2", 70},
                                {"n3", 60},
                                {"n4", 50},
                                {"n5", 40},
                                {"n6", 30},
                                {"n7", 20},
                                {"n8", 10},
                                {"NEW", 6}}},
                    InsertCase{"equal to the ninth, above the tenth: replaces the tenth",
                               DEFAULTS,
                               2,
                               {{"n0", 10},
                                {"n1", 9},
                                {"n2", 8},
                                {"n3", 7},
                                {"n4", 6},
                                {"n5", 5},
                                {"n6", 4},
                                {"n7", 3},
                                {"n8", 2},
                                {"NEW", 2}}}));

// A name field is written like strncpy with a count of 19: at most 19 characters, the rest of the
// first 19 bytes NULs, and the 20th byte left alone.
const char SENTINEL = '#';

// Puts the sentinel in every byte of the name, so any byte written later is visible. The names
// then hold no NUL, so they have to be read with field() and its fixed length, not as C strings.
void fill_fields(highscores_t *table)
{
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        memset(table[i].name, SENTINEL, sizeof(table[i].name));
        table[i].score = HIGHSCORE_COUNT - i;
    }
}

// Giving the length keeps embedded NULs and the last byte in the string, so a comparison covers
// the whole field and not just the visible name.
std::string field(const highscores_t &entry)
{
    return std::string(entry.name, sizeof(entry.name));
}

// Builds the expected field: "QOZ" becomes 3 letters, 16 NULs and the sentinel, 20 bytes in all.
// The name may have 19 characters at most, since the subtraction is unsigned and would wrap for a
// longer one.
std::string padded(const std::string &name)
{
    return name + std::string(19 - name.size(), '\0') + SENTINEL;
}

TEST(HighscoreNames, ResetWritesThreeLettersAndNulsUpToNineteenBytes)
{
    highscores_t table[HIGHSCORE_COUNT];
    fill_fields(table);
    reset_highscores(table);
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        EXPECT_EQ(field(table[i]), padded("QOZ")) << "entry " << i;
    }
}

TEST(HighscoreNames, InsertionCopiesAtMostNineteenCharacters)
{
    struct Case {
        std::string name;
        std::string stored;
    };
    // The edges of the copy: an empty name gives 19 NULs, a name of exactly 19 letters leaves no
    // room for a NUL before the sentinel, and one of 26 letters is cut after the S.
    const Case cases[] = {
        {"", ""},
        {"abC", "abC"},
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
    };
    for (const Case &c : cases) {
        // A new table for each name, so that an earlier insertion has not already taken the top
        // slot with the same score.
        highscores_t table[HIGHSCORE_COUNT];
        fill_fields(table);
        // The filled table has 10 as its best score, so 100 goes to index 0, where the checks
        // look.
        add_highscore(table, 100, c.name.c_str());
        EXPECT_EQ(field(table[0]), padded(c.stored)) << "name '" << c.name << "'";
        EXPECT_EQ(table[0].score, 100);
    }
}

TEST(HighscoreNames, AnEntryThatMovesDownKeepsItsName)
{
    highscores_t table[HIGHSCORE_COUNT];
    fill_fields(table);
    add_highscore(table, 100, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 200 beats the 100 just inserted, which pushes that entry from index 0 to index 1. Its 19
    // letters have no NUL behind them, so the move has to cope with a full field.
    add_highscore(table, 200, "x");
    EXPECT_EQ(field(table[0]), padded("x"));
    EXPECT_EQ(field(table[1]), padded("ABCDEFGHIJKLMNOPQRS"));
    EXPECT_EQ(table[1].score, 100);
}

}  // namespace
