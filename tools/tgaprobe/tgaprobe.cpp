// A small pixel probe for the end-to-end tests: reads pixels of a TGA or BMP picture (a screenshot
// of the game, or a capture of the X screen), compares text in it with Allegro's own rendering of
// the same text, and writes a minimal media folder for the game.
//
//   tgaprobe FILE size
//       prints "W H"
//   tgaprobe FILE pixel X Y
//       prints "R G B" of the pixel at (X, Y)
//   tgaprobe FILE count R G B X0 Y0 X1 Y1
//       prints how many pixels of the rectangle X0 <= x < X1, Y0 <= y < Y1 have exactly that
//       colour
//   tgaprobe FILE text left|centre X Y R G B TEXT
//       prints how many pixels of the box TEXT would fill, drawn with the library's font in
//       (R, G, B) at (X, Y) (top-left corner, or centred on X as textout_centre_ex does), disagree
//       with the picture: a pixel of the glyphs that is not (R, G, B) in the picture, or a pixel
//       between the glyphs that is. 0 means the picture shows exactly that text there, whatever
//       the background; the box is clipped to the picture.
//   tgaprobe FILE textbox left|centre X Y TEXT
//       prints "X0 Y0 X1 Y1", the box TEXT takes when drawn at (X, Y)
//   tgaprobe grab OUT
//       saves what the X screen of $DISPLAY shows as the TGA (or BMP) file OUT, for the screens of
//       the game that have no screenshot key
//   tgaprobe media DIR
//       writes DIR with single-colour tiles and sprites and silent samples, under the file names
//       of the game's media table; the colours are listed in MEDIA_COLOURS below
//
// Exit status: 0 on success, 1 when FILE cannot be loaded, DIR or OUT cannot be written or the
// screen cannot be read, 2 on a usage error. Only grab needs a display: the library runs without a
// system driver.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "grab.h"
#include "media/media_table.h"
#include "media/wav_file.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The colour of each tile and sprite code in the media that `tgaprobe media` writes; the
// end-to-end tests look for some of them. None is one of the texts' colours (red, green, white,
// yellow, black), so text checks over the game's pictures cannot be fooled by a tile.
struct CodeColour {
    char code;
    Rgb colour;
};

const CodeColour MEDIA_COLOURS[] = {
    {'L', {110, 70, 30}},  {'T', {40, 120, 40}},   {'A', {60, 90, 160}},  {'W', {20, 20, 140}},
    {'V', {30, 60, 170}},  {'E', {200, 200, 210}}, {'M', {150, 40, 150}}, {'0', {250, 140, 20}},
    {'B', {230, 210, 40}}, {'N', {170, 160, 30}},  {'1', {190, 30, 30}},  {'2', {140, 140, 140}},
    {'3', {30, 100, 30}},  {'4', {30, 190, 190}},
};
// For a code the list does not name.
const Rgb OTHER_COLOUR = {120, 120, 100};

const int MEDIA_TILE_SIZE = 32;
const int MEDIA_SPRITE_SIZE = 20;

const char USAGE[] =
    "usage: tgaprobe FILE size\n"
    "       tgaprobe FILE pixel X Y\n"
    "       tgaprobe FILE count R G B X0 Y0 X1 Y1\n"
    "       tgaprobe FILE text left|centre X Y R G B TEXT\n"
    "       tgaprobe FILE textbox left|centre X Y TEXT\n"
    "       tgaprobe grab OUT\n"
    "       tgaprobe media DIR\n";

int usage()
{
    fputs(USAGE, stderr);
    return 2;
}

bool to_int(const char *text, int *value)
{
    char *end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// Parses count arguments into values; false on any that is not an integer.
bool to_ints(char **args, int count, int *values)
{
    for (int i = 0; i < count; ++i) {
        if (!to_int(args[i], &values[i])) {
            return false;
        }
    }
    return true;
}

Rgb pixel_of(BITMAP *bitmap, int x, int y)
{
    const int depth = bitmap_color_depth(bitmap);
    const int c = getpixel(bitmap, x, y);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

bool same(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

struct Box {
    int x0, y0, x1, y1;
};

// The box that textout_ex or textout_centre_ex fills with the text.
bool text_box(const char *align, int x, int y, const char *text, Box *box)
{
    const int w = text_length(font, text);
    int left = x;
    if (strcmp(align, "centre") == 0) {
        left = x - w / 2;
    } else if (strcmp(align, "left") != 0) {
        return false;
    }
    *box = {left, y, left + w, y + text_height(font)};
    return true;
}

int text_mismatches(BITMAP *picture, const Box &box, Rgb colour, const char *text)
{
    const int w = box.x1 - box.x0;
    const int h = box.y1 - box.y0;
    BITMAP *glyphs = create_bitmap_ex(8, w, h);
    clear_to_color(glyphs, 0);
    textout_ex(glyphs, font, text, 0, 0, 1, -1);
    int mismatches = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = box.x0 + x;
            const int py = box.y0 + y;
            if (px < 0 || py < 0 || px >= picture->w || py >= picture->h) {
                continue;
            }
            const bool glyph = getpixel(glyphs, x, y) != 0;
            if (glyph != same(pixel_of(picture, px, py), colour)) {
                ++mismatches;
            }
        }
    }
    destroy_bitmap(glyphs);
    return mismatches;
}

Rgb colour_of(int code)
{
    for (const CodeColour &entry : MEDIA_COLOURS) {
        if (entry.code == code) {
            return entry.colour;
        }
    }
    return OTHER_COLOUR;
}

bool save_image(const std::string &path, int size, Rgb colour)
{
    BITMAP *bitmap = create_bitmap_ex(24, size, size);
    clear_to_color(bitmap, makecol24(colour.r, colour.g, colour.b));
    const bool saved = save_bitmap(path.c_str(), bitmap, nullptr) == 0;
    destroy_bitmap(bitmap);
    return saved;
}

// Every file of the game's media table once, under its own name in dir: single-colour tiles and
// sprites, and a tenth of a second of silence for each sound. A file loaded twice takes the
// colour of its first code.
int write_media(const std::string &dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        fprintf(stderr, "tgaprobe: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    std::set<std::string> written;
    for (const MediaFile &file : MEDIA_TABLE) {
        const std::string path = dir + "/" + media_file_name(file);
        if (!written.insert(path).second) {
            continue;
        }
        std::string failure;
        bool ok = true;
        if (file.kind == MediaKind::SOUND) {
            ok = write_wav(path, std::vector<int16_t>(1102, 0), 11025, failure);
        } else {
            const int size = file.kind == MediaKind::TILE ? MEDIA_TILE_SIZE : MEDIA_SPRITE_SIZE;
            ok = save_image(path, size, colour_of(file.code));
            failure = "cannot write " + path;
        }
        if (!ok) {
            fprintf(stderr, "tgaprobe: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}

int grab(const char *out)
{
    ScreenPixels pixels;
    if (!grab_screen(&pixels)) {
        fprintf(stderr, "tgaprobe: cannot read the X screen\n");
        return 1;
    }
    BITMAP *bitmap = create_bitmap_ex(24, pixels.w, pixels.h);
    for (int y = 0; y < pixels.h; ++y) {
        for (int x = 0; x < pixels.w; ++x) {
            const uint32_t c = pixels.rgb[static_cast<size_t>(y) * pixels.w + x];
            putpixel(bitmap, x, y, makecol24((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff));
        }
    }
    const bool saved = save_bitmap(out, bitmap, nullptr) == 0;
    destroy_bitmap(bitmap);
    if (!saved) {
        fprintf(stderr, "tgaprobe: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

int probe(BITMAP *picture, int argc, char **argv)
{
    const char *command = argv[2];
    char **args = argv + 3;
    const int arg_count = argc - 3;
    int v[7];

    if (strcmp(command, "size") == 0 && arg_count == 0) {
        printf("%d %d\n", picture->w, picture->h);
        return 0;
    }
    if (strcmp(command, "pixel") == 0 && arg_count == 2 && to_ints(args, 2, v)) {
        if (v[0] < 0 || v[1] < 0 || v[0] >= picture->w || v[1] >= picture->h) {
            fprintf(stderr, "tgaprobe: (%d, %d) is outside the picture\n", v[0], v[1]);
            return 2;
        }
        const Rgb c = pixel_of(picture, v[0], v[1]);
        printf("%d %d %d\n", c.r, c.g, c.b);
        return 0;
    }
    if (strcmp(command, "count") == 0 && arg_count == 7 && to_ints(args, 7, v)) {
        const Rgb colour = {v[0], v[1], v[2]};
        int count = 0;
        for (int y = v[4]; y < v[6]; ++y) {
            for (int x = v[3]; x < v[5]; ++x) {
                if (x >= 0 && y >= 0 && x < picture->w && y < picture->h &&
                    same(pixel_of(picture, x, y), colour)) {
                    ++count;
                }
            }
        }
        printf("%d\n", count);
        return 0;
    }
    Box box;
    if (strcmp(command, "text") == 0 && arg_count == 7 && to_ints(args + 1, 5, v) &&
        text_box(args[0], v[0], v[1], args[6], &box)) {
        printf("%d\n", text_mismatches(picture, box, {v[2], v[3], v[4]}, args[6]));
        return 0;
    }
    if (strcmp(command, "textbox") == 0 && arg_count == 4 && to_ints(args + 1, 2, v) &&
        text_box(args[0], v[0], v[1], args[3], &box)) {
        printf("%d %d %d %d\n", box.x0, box.y0, box.x1, box.y1);
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        fputs(USAGE, stdout);
        return 0;
    }
    if (argc < 3) {
        return usage();
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "tgaprobe: cannot start allegro\n");
        return 1;
    }
    set_color_depth(24);
    set_color_conversion(COLORCONV_NONE);

    if (strcmp(argv[1], "media") == 0) {
        return argc == 3 ? write_media(argv[2]) : usage();
    }
    if (strcmp(argv[1], "grab") == 0) {
        return argc == 3 ? grab(argv[2]) : usage();
    }
    BITMAP *picture = load_bitmap(argv[1], nullptr);
    if (picture == nullptr) {
        fprintf(stderr, "tgaprobe: cannot load %s\n", argv[1]);
        return 1;
    }
    const int status = probe(picture, argc, argv);
    destroy_bitmap(picture);
    return status;
}
END_OF_MAIN()
