// The media store: indices, drawing tiles and sprites, clearing, and files that do not load.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "media/img_stor.h"
#include "tests/support/support.h"

namespace {

using test::Rgb;

const Rgb BACKGROUND = {10, 20, 30};
const Rgb RED = {200, 0, 0};

int colour(Rgb c)
{
    return makecol24(c.r, c.g, c.b);
}

// Saves an image whose pixel (x, y) has the colour paint(x, y).
void save_image(const std::string &path, int w, int h, const std::function<Rgb(int, int)> &paint)
{
    BITMAP *bitmap = create_bitmap_ex(24, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            putpixel(bitmap, x, y, colour(paint(x, y)));
        }
    }
    ASSERT_EQ(save_bitmap(path.c_str(), bitmap, nullptr), 0) << path;
    destroy_bitmap(bitmap);
}

void save_plain(const std::string &path, int w, int h, Rgb c)
{
    save_image(path, w, h, [c](int, int) { return c; });
}

// A bitmap of the game's depth filled with the background colour.
struct Canvas {
    Canvas(int w, int h) : bitmap(create_bitmap_ex(24, w, h))
    {
        clear_to_color(bitmap, colour(BACKGROUND));
    }
    ~Canvas() { destroy_bitmap(bitmap); }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    bool unchanged() const
    {
        for (int y = 0; y < bitmap->h; ++y) {
            for (int x = 0; x < bitmap->w; ++x) {
                if (!test::same(test::pixel(bitmap, x, y), BACKGROUND)) {
                    return false;
                }
            }
        }
        return true;
    }
    BITMAP *bitmap;
};

class StoreTest : public testing::Test {
protected:
    StoreTest()
    {
        save_plain("red.tga", 8, 8, RED);
        test::write_test_media();  // silent samples in media/*.wav
    }

    test::TempDir dir;
    ImageStore store;
};

TEST_F(StoreTest, EachSequenceCountsItsOwnIndicesFromZero)
{
    EXPECT_EQ(store.get_tile("red.tga"), 0);
    EXPECT_EQ(store.get_sprite("red.tga"), 0);
    EXPECT_EQ(store.get_tile("red.tga"), 1);
    EXPECT_EQ(store.get_sound("media/jump.wav"), 0);
    EXPECT_EQ(store.get_tile("red.tga"), 2);
    EXPECT_EQ(store.get_sound("media/death.wav"), 1);
    EXPECT_EQ(store.get_sprite("red.tga"), 1);

    EXPECT_EQ(store.tile_count(), 3);
    EXPECT_EQ(store.sprite_count(), 2);
    EXPECT_EQ(store.sound_count(), 2);
    // The same file loaded twice gives two separate entries.
    EXPECT_NE(store.tile(0), nullptr);
    EXPECT_NE(store.tile(0), store.tile(1));
    EXPECT_NE(store.sprite(0), store.sprite(1));
    EXPECT_NE(store.sound(0), nullptr);
    EXPECT_NE(store.sound(1), nullptr);
}

struct Centring {
    int w, h;
    int left, top;  // where the top-left pixel lands when drawn at (100, 100)
};

const Centring CENTRINGS[] = {
    {33, 20, 84, 90},
    {20, 20, 90, 90},
    {1, 1, 100, 100},
    {32, 7, 84, 97},
};

TEST_F(StoreTest, SpriteIsCentredOnItsPosition)
{
    for (const Centring &c : CENTRINGS) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string file =
            "sprite" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".tga";
        save_plain(file, c.w, c.h, RED);
        const int index = store.get_sprite(file.c_str());
        Canvas canvas(200, 200);
        store.draw_sprite(index, 100, 100, canvas.bitmap);

        const int right = c.left + c.w - 1;
        const int bottom = c.top + c.h - 1;
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, c.left, c.top, RED));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, right, bottom, RED));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, c.left - 1, c.top, BACKGROUND));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, c.left, c.top - 1, BACKGROUND));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, right + 1, bottom, BACKGROUND));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, right, bottom + 1, BACKGROUND));
    }
}

TEST_F(StoreTest, SpriteSkipsExactlyTheMaskColour)
{
    const Rgb mask = {255, 0, 255};
    const Rgb almost_mask = {254, 0, 255};
    // Left half the mask colour, right half one step away from it.
    save_image("masked.tga", 10, 10, [&](int x, int) { return x < 5 ? mask : almost_mask; });
    const int index = store.get_sprite("masked.tga");
    Canvas canvas(40, 40);
    store.draw_sprite(index, 20, 20, canvas.bitmap);  // covers x 15 to 24
    for (int y = 15; y < 25; ++y) {
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 15, y, BACKGROUND));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 19, y, BACKGROUND));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 20, y, almost_mask));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 24, y, almost_mask));
    }
}

// A tile whose every column has a colour of its own.
Rgb column_colour(int x)
{
    return {40 + 5 * x, 100, 250 - 3 * x};
}

TEST_F(StoreTest, TileIsCopiedWholeFromItsTopLeftCorner)
{
    // The top row in the sprites' mask colour: a tile has no transparent pixels.
    const Rgb mask = {255, 0, 255};
    save_image("columns.tga", 32, 32,
               [&](int x, int y) { return y == 0 ? mask : column_colour(x); });
    const int index = store.get_tile("columns.tga");
    Canvas canvas(64, 64);
    store.draw_tile(index, 5, 7, canvas.bitmap);
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 5, 7, mask));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 36, 7, mask));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 5, 8, column_colour(0)));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 36, 38, column_colour(31)));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 4, 8, BACKGROUND));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 37, 38, BACKGROUND));
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 36, 39, BACKGROUND));
}

TEST_F(StoreTest, TileLeftOfTheBitmapIsClipped)
{
    save_image("columns.tga", 32, 32, [](int x, int) { return column_colour(x); });
    const int index = store.get_tile("columns.tga");
    Canvas canvas(64, 64);
    store.draw_tile(index, -10, 0, canvas.bitmap);
    for (int y : {0, 31}) {
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, y, column_colour(10)));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 1, y, column_colour(11)));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 21, y, column_colour(31)));
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 22, y, BACKGROUND));
    }
    EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, 32, BACKGROUND));
}

// Each clear empties its own sequence only; what stays is still usable, and the next load into
// the emptied sequence is index 0 again.
TEST_F(StoreTest, ClearEmptiesOnlyItsOwnSequence)
{
    const Rgb blue = {0, 0, 200};
    save_plain("blue.tga", 8, 8, blue);
    struct Clear {
        const char *name;
        void (ImageStore::*clear)();
        bool sprites, tiles, sounds;  // which sequences it empties
    };
    const Clear clears[] = {
        {"clear_sprites", &ImageStore::clear_sprites, true, false, false},
        {"clear_tiles", &ImageStore::clear_tiles, false, true, false},
        {"clear_sounds", &ImageStore::clear_sounds, false, false, true},
        {"clear_all", &ImageStore::clear_all, true, true, true},
    };
    for (const Clear &c : clears) {
        SCOPED_TRACE(c.name);
        ImageStore fresh;
        fresh.get_sprite("red.tga");
        fresh.get_sprite("red.tga");
        fresh.get_tile("red.tga");
        fresh.get_tile("red.tga");
        fresh.get_sound("media/jump.wav");
        fresh.get_sound("media/jump.wav");
        (fresh.*c.clear)();

        EXPECT_EQ(fresh.sprite_count(), c.sprites ? 0 : 2);
        EXPECT_EQ(fresh.tile_count(), c.tiles ? 0 : 2);
        EXPECT_EQ(fresh.sound_count(), c.sounds ? 0 : 2);

        // Drawing an emptied sequence's old index does nothing; a kept entry still draws.
        Canvas canvas(32, 32);
        fresh.draw_sprite(1, 16, 16, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 16, 16, c.sprites ? BACKGROUND : RED));
        clear_to_color(canvas.bitmap, colour(BACKGROUND));
        fresh.draw_tile(1, 0, 0, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, 0, c.tiles ? BACKGROUND : RED));
        if (!c.sounds) {
            EXPECT_NE(fresh.sound(1), nullptr);
        }
        fresh.play_sound(1);

        // The next load into an emptied sequence is index 0 and holds the new file.
        EXPECT_EQ(fresh.get_sprite("blue.tga"), c.sprites ? 0 : 2);
        EXPECT_EQ(fresh.get_tile("blue.tga"), c.tiles ? 0 : 2);
        EXPECT_EQ(fresh.get_sound("media/death.wav"), c.sounds ? 0 : 2);
        clear_to_color(canvas.bitmap, colour(BACKGROUND));
        fresh.draw_tile(c.tiles ? 0 : 2, 0, 0, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, 0, blue));
    }
}

struct BadFile {
    const char *kind;  // "tile", "sprite" or "sound"
    const char *path;
    const char *content;  // null: the file does not exist
};

const BadFile BAD_FILES[] = {
    {"tile", "missing.tga", nullptr},
    {"tile", "text.tga", "this is not an image\n"},
    {"tile", "empty.tga", ""},
    {"sprite", "missing.tga", nullptr},
    {"sprite", "text.tga", "this is not an image\n"},
    {"sprite", "empty.tga", ""},
    {"sound", "missing.wav", nullptr},
    {"sound", "empty.wav", ""},
    {"sound", "text.wav", "this is not a sample\n"},
};

// A file that does not load takes its index as an empty entry; the loads after it keep their
// indices, and drawing or playing the empty entry does nothing.
TEST_F(StoreTest, FileThatDoesNotLoadLeavesAnEmptyEntry)
{
    for (const BadFile &bad : BAD_FILES) {
        SCOPED_TRACE(std::string(bad.kind) + " " + bad.path);
        if (bad.content) {
            test::write_file(bad.path, bad.content);
        }
        const std::string kind = bad.kind;
        ImageStore fresh;
        Canvas canvas(64, 64);
        if (kind == "tile") {
            EXPECT_EQ(fresh.get_tile("red.tga"), 0);
            EXPECT_EQ(fresh.get_tile(bad.path), 1);
            EXPECT_EQ(fresh.get_tile("red.tga"), 2);
            EXPECT_NE(fresh.tile(0), nullptr);
            EXPECT_EQ(fresh.tile(1), nullptr);
            EXPECT_NE(fresh.tile(2), nullptr);
            fresh.draw_tile(1, 0, 0, canvas.bitmap);
            fresh.draw_tile(1, 30, 30, canvas.bitmap);
        } else if (kind == "sprite") {
            EXPECT_EQ(fresh.get_sprite("red.tga"), 0);
            EXPECT_EQ(fresh.get_sprite(bad.path), 1);
            EXPECT_EQ(fresh.get_sprite("red.tga"), 2);
            EXPECT_NE(fresh.sprite(0), nullptr);
            EXPECT_EQ(fresh.sprite(1), nullptr);
            EXPECT_NE(fresh.sprite(2), nullptr);
            fresh.draw_sprite(1, 0, 0, canvas.bitmap);
            fresh.draw_sprite(1, 30, 30, canvas.bitmap);
        } else {
            EXPECT_EQ(fresh.get_sound("media/jump.wav"), 0);
            EXPECT_EQ(fresh.get_sound(bad.path), 1);
            EXPECT_EQ(fresh.get_sound("media/jump.wav"), 2);
            EXPECT_NE(fresh.sound(0), nullptr);
            EXPECT_EQ(fresh.sound(1), nullptr);
            EXPECT_NE(fresh.sound(2), nullptr);
            fresh.play_sound(1);
        }
        EXPECT_TRUE(canvas.unchanged());
    }
}

// Indices the store never handed out: the level's "no image" value among them.
TEST_F(StoreTest, IndexOutsideTheSequenceDoesNothing)
{
    store.get_tile("red.tga");
    store.get_sprite("red.tga");
    store.get_sound("media/jump.wav");
    Canvas canvas(64, 64);
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        store.draw_tile(index, 0, 0, canvas.bitmap);
        store.draw_sprite(index, 32, 32, canvas.bitmap);
        store.play_sound(index);
        EXPECT_TRUE(canvas.unchanged());
    }
}

}  // namespace
