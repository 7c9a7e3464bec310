/*
 * Reads text sources into colours and pixel grids and tests the grids against the rules for tiles
 * and sprites. The shared palette has to be parsed first, because images look up their colour
 * names in it. Each image then builds its own table from characters to colours, and the picture
 * rows are translated through that table. Parsers and checks return false at the first fault and
 * leave a message in error.
 */
#include "pixel_art.h"

#include <sstream>

namespace {

// Splits text into lines, dropping a carriage return before each line feed so that sources
// edited on any system read the same.
std::vector<std::string> split_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    // getline yields no extra line after a final line feed: "a\r\nb\n" becomes the two lines "a"
    // and "b".
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool is_comment_or_blank(const std::string &line)
{
    const std::string t = trim(line);
    // The line is trimmed first, so an indented '#' opens a comment too.
    return t.empty() || t[0] == '#';
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Indexes count from 0, while the lines in a message count from 1.
std::string at_line(size_t index)
{
    return "line " + std::to_string(index + 1) + ": ";
}

// Characters that can stand for a pixel: printable, not a space, and not '#', which opens a
// comment.
bool is_pixel_char(char c)
{
    // The bounds leave out control characters and DEL. Bytes above 127 fail as well: they are
    // negative where char is signed and too large where it is not.
    return c > ' ' && c < 127 && c != '#';
}

}  // namespace

bool parse_hex_colour(const std::string &text, Rgb &colour)
{
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hex_digit(text[i + 1]);
        if (v[i] < 0) {
            return false;
        }
    }
    // Each pair of digits makes one channel: "#1aF0ff" gives 1 * 16 + 10 = 26, then 15 * 16 + 0 =
    // 240, then 255.
    colour = {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
    return true;
}

// Adds to colours without clearing it first, so entries read before a faulty line remain there
// after a failure.
bool parse_palette(const std::string &text, NamedColours &colours, std::string &error)
{
    const std::vector<std::string> lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (is_comment_or_blank(lines[i])) {
            continue;
        }
        std::istringstream words(lines[i]);
        std::string name, value, extra;
        words >> name >> value;
        Rgb colour;
        // An empty value means the line had one word, and a successful read into extra means it
        // had more than two.
        if (value.empty() || (words >> extra) || !parse_hex_colour(value, colour)) {
            error = at_line(i) + "expected \"name #rrggbb\"";
            return false;
        }
        // parse_pixel_art tests for this word before it searches the names, so an entry called
        // that could never be reached.
        if (name == "transparent") {
            error = at_line(i) + "\"transparent\" is built in";
            return false;
        }
        if (!colours.emplace(name, colour).second) {
            error = at_line(i) + "colour \"" + name + "\" is named twice";
            return false;
        }
    }
    return true;
}

// Walks the lines through three sections that only move forward: before the palette, the palette,
// the pixels. On failure art may hold the rows read so far, so a caller should use it only after
// true.
bool parse_pixel_art(const std::string &text, const NamedColours &named, PixelArt &art,
                     std::string &error)
{
    const std::vector<std::string> lines = split_lines(text);
    enum { BEFORE, PALETTE, PIXELS } section = BEFORE;
    std::map<char, Rgb> legend;
    art = PixelArt();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Trimming lets rows be indented. It cannot eat pixels, since a blank is never allowed as
        // a pixel character.
        const std::string line = trim(lines[i]);
        // Comments are not skipped among the pixel rows. A line starting with '#' there fails as a
        // character missing from the palette, because '#' can never be put in it.
        if (section != PIXELS && is_comment_or_blank(line)) {
            continue;
        }
        if (line == "palette" && section == BEFORE) {
            section = PALETTE;
            continue;
        }
        // A heading counts only in the section before its own. Once the rows have begun, a line
        // reading "pixels" is taken as six pixels.
        if (line == "pixels" && section == PALETTE) {
            section = PIXELS;
            continue;
        }
        if (section == BEFORE) {
            error = at_line(i) + "expected \"palette\"";
            return false;
        }
        if (section == PALETTE) {
            std::istringstream words(line);
            std::string key, value, extra;
            words >> key >> value;
            if (key.size() != 1 || value.empty() || (words >> extra)) {
                error = at_line(i) + "expected \"<character> <colour>\"";
                return false;
            }
            if (!is_pixel_char(key[0])) {
                error = at_line(i) + "'" + key + "' cannot stand for a pixel";
                return false;
            }
            Rgb colour;
            if (value == "transparent") {
                colour = TRANSPARENT_PINK;
            } else if (value[0] == '#') {
                if (!parse_hex_colour(value, colour)) {
                    error = at_line(i) + "\"" + value + "\" is not a #rrggbb colour";
                    return false;
                }
            } else {
                const auto found = named.find(value);
                if (found == named.end()) {
                    error = at_line(i) + "no colour is named \"" + value + "\"";
                    return false;
                }
                colour = found->second;
            }
            // emplace keeps the first entry and reports the second, so a character can never
            // change its meaning unnoticed.
            if (!legend.emplace(key[0], colour).second) {
                error = at_line(i) + "'" + key + "' is in the palette twice";
                return false;
            }
            continue;
        }
        // A blank line ends the picture; only blank lines and comments may follow it.
        if (line.empty()) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                if (!is_comment_or_blank(lines[j])) {
                    error = at_line(j) + "pixel rows must not be split by a blank line";
                    return false;
                }
            }
            // Goes straight to the height test, so a blank line directly under "pixels" ends as
            // "no pixel rows".
            break;
        }
        const int width = static_cast<int>(line.size());
        // A height of 0 marks the first row, which sets the width for all that follow.
        if (art.height == 0) {
            art.width = width;
        } else if (width != art.width) {
            error = at_line(i) + "row is " + std::to_string(width) + " pixels wide, the first is " +
                    std::to_string(art.width);
            return false;
        }
        for (int x = 0; x < width; ++x) {
            const auto found = legend.find(line[x]);
            if (found == legend.end()) {
                error = at_line(i) + "'" + std::string(1, line[x]) + "' (column " +
                        std::to_string(x + 1) + ") is not in the palette";
                return false;
            }
            // Rows are appended from left to right and all have the same width, so pixels holds
            // width * height entries in the order that PixelArt::at computes.
            art.pixels.push_back(found->second);
        }
        ++art.height;
    }
    if (art.height == 0) {
        error = section == PIXELS ? "no pixel rows" : "expected \"palette\" and \"pixels\"";
        return false;
    }
    return true;
}

namespace {

int count_pink(const PixelArt &art)
{
    int pink = 0;
    for (const Rgb &p : art.pixels) {
        // The comparison counts as 0 or 1. It goes by colour, so pink written as #ff00ff counts
        // the same as "transparent".
        pink += p == TRANSPARENT_PINK;
    }
    return pink;
}

std::string size_text(const PixelArt &art)
{
    return std::to_string(art.width) + " x " + std::to_string(art.height);
}

}  // namespace

bool check_tile(const PixelArt &art, std::string &error)
{
    if (art.width != TILE_SIZE || art.height != TILE_SIZE) {
        error = "a tile is 32 x 32, this one is " + size_text(art);
        return false;
    }
    if (count_pink(art) > 0) {
        error = "a tile is opaque, but this one uses the transparent pink";
        return false;
    }
    return true;
}

bool check_sprite(const PixelArt &art, std::string &error)
{
    if (art.width > SPRITE_MAX || art.height > SPRITE_MAX) {
        error = "a sprite is at most 32 x 32, this one is " + size_text(art);
        return false;
    }
    const int pink = count_pink(art);
    // Some pixels must be pink and some not: a 20 x 20 sprite has 400 pixels and passes with 1 to
    // 399 pink ones.
    if (pink == 0) {
        error = "a sprite needs transparent pixels around its shape";
        return false;
    }
    if (pink == static_cast<int>(art.pixels.size())) {
        error = "the sprite is all transparent";
        return false;
    }
    return true;
}
