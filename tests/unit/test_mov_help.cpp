// Tile classes and the contact test.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "world/mov_help.h"

namespace {

struct TileClass {
    char code;
    bool air;
    bool solid;
};

// Every code the game gives a meaning, with its class.
const TileClass TILE_CLASSES[] = {
    {'A', true, false},  {'E', true, false},  {'M', true, false},  {'L', false, true},
    {'T', false, true},  {'X', false, true},  {'V', false, false}, {'W', false, false},
    {'S', false, false}, {'B', false, false}, {'1', false, false}, {'2', false, false},
    {'3', false, false}, {'4', false, false}, {'0', false, false}, {'N', false, false},
};

TEST(TileClasses, EveryCodeOfTheTileTable)
{
    for (const TileClass &tile : TILE_CLASSES) {
        SCOPED_TRACE(std::string("code ") + tile.code);
        EXPECT_EQ(is_air(tile.code), tile.air);
        EXPECT_EQ(is_solid(tile.code), tile.solid);
    }
}

// Only A, E and M are air and only L, T and X are solid; every other byte, lower case letters,
// the line break and bytes with the high bit set included, is neither.
TEST(TileClasses, NoOtherByteIsAirOrSolid)
{
    const std::string air = "AEM";
    const std::string solid = "LTX";
    for (int value = 0; value < 256; ++value) {
        const char code = static_cast<char>(value);
        SCOPED_TRACE("byte " + std::to_string(value));
        EXPECT_EQ(is_air(code), air.find(code) != std::string::npos);
        EXPECT_EQ(is_solid(code), solid.find(code) != std::string::npos);
    }
}

struct Contact {
    int x1, y1, x2, y2;
    bool touching;
};

const Contact CONTACTS[] = {
    {0, 0, 0, 0, true},
    // The bounds are included on both axes and in both directions.
    {0, 0, 26, -26, true},
    {0, 0, -26, 26, true},
    {26, -26, 0, 0, true},
    {0, 0, 27, 0, false},
    {0, 0, -27, 0, false},
    {0, 0, 0, -27, false},
    {0, 0, 0, 27, false},
    // Close on one axis is not enough.
    {100, 100, 110, 200, false},
    {100, 100, 200, 110, false},
    // Differences that do not fit in a signed 32-bit int.
    {-2000000000, 0, 2000000000, 0, false},
    {2000000000, 0, -2000000000, 0, false},
    {0, INT_MIN, 0, 0, false},
    {0, 0, 0, INT_MIN, false},
    {INT_MAX, 0, 0, 0, false},
    {INT_MIN + 10, INT_MIN + 10, INT_MIN, INT_MIN, true},
    {INT_MAX, INT_MAX, INT_MAX - 26, INT_MAX - 26, true},
};

TEST(Touching, BoundsAndFarApartPositions)
{
    for (const Contact &c : CONTACTS) {
        SCOPED_TRACE("(" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ") and (" +
                     std::to_string(c.x2) + ", " + std::to_string(c.y2) + ")");
        EXPECT_EQ(touching(c.x1, c.y1, c.x2, c.y2), c.touching);
    }
}

}  // namespace
