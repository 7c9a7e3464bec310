#ifndef TOOLS_MKMEDIA_PIXEL_ART_H
#define TOOLS_MKMEDIA_PIXEL_ART_H

#include <map>
#include <string>
#include <vector>

#include "core/tiles.h"

// An image drawn as text: a palette block that maps characters to colours, then one line of
// characters per pixel row. Colours are "#rrggbb", a name from the shared palette, or
// "transparent", the bright pink (255, 0, 255) that the game's sprites leave undrawn.
struct Rgb {
    int r, g, b;
};

inline bool operator==(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(Rgb a, Rgb b)
{
    return !(a == b);
}

const Rgb TRANSPARENT_PINK = {255, 0, 255};

struct PixelArt {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top
    Rgb at(int x, int y) const { return pixels[y * width + x]; }
};

using NamedColours = std::map<std::string, Rgb>;

// Reads "#rrggbb" (either case); false for anything else.
bool parse_hex_colour(const std::string &text, Rgb &colour);

// The shared palette: one "name #rrggbb" per line, '#' at the start of a line begins a comment.
// On failure, error tells the line and the fault.
bool parse_palette(const std::string &text, NamedColours &colours, std::string &error);

// One image source. On failure, error tells the line and the fault.
bool parse_pixel_art(const std::string &text, const NamedColours &named, PixelArt &art,
                     std::string &error);

// What the game asks of its images: a tile is 32 x 32 and opaque; a sprite is at most 32 x 32
// and has both transparent and opaque pixels. On failure, error tells what is wrong.
const int SPRITE_MAX = TILE_SIZE;
bool check_tile(const PixelArt &art, std::string &error);
bool check_sprite(const PixelArt &art, std::string &error);

#endif
