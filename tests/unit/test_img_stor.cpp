// The media store: indices, drawing tiles and sprites, clearing, and files that do not load.
#include <allegro.h>
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media/img_stor.h"
#include "tests/hostile/hostile.h"
#include "tests/support/support.h"

namespace {

using test::Rgb;

// Differs from every colour the tests draw, so a pixel that still has it was not drawn on.
const Rgb BACKGROUND = {10, 20, 30};
const Rgb RED = {200, 0, 0};

int colour(Rgb c)
{
    // Packs the colour for 24-bit bitmaps whatever Allegro's current colour depth is. It fits only
    // because the bitmaps it is used on here are created with a depth of 24.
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
    // A fatal assertion returns from this helper alone and needs a void function. The calling test
    // runs on after a failed save, though it is marked as failed.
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
        // Allegro does not clear the memory of a new bitmap, so without this the background checks
        // would compare against leftover bytes.
        clear_to_color(bitmap, colour(BACKGROUND));
    }
    ~Canvas() { destroy_bitmap(bitmap); }
    // The canvas owns its bitmap, and a copied one would destroy the same bitmap a second time.
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    // Looks at every pixel, so a stray one anywhere on the canvas counts as a change.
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

// GoogleTest builds a new fixture for each test, so every test starts with an empty store and
// indices from 0.
class StoreTest : public testing::Test {
protected:
    // The members are initialised before this body runs, so dir already exists when the files are
    // written under relative paths.
    StoreTest()
    {
        save_plain("red.tga", 8, 8, RED);
        test::write_test_media();  // silent samples in media/*.wav
    }

    // Declared before the store and therefore destroyed after it.
    test::TempDir dir;
    ImageStore store;
};

TEST_F(StoreTest, EachSequenceCountsItsOwnIndicesFromZero)
{
    // The three kinds of load are interleaved on purpose: with one shared counter the second call
    // would already return 1 and not 0.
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
    // Different pointers show that a repeated path is loaded again and not answered with the
    // earlier entry.
    EXPECT_NE(store.tile(0), store.tile(1));
    EXPECT_NE(store.sprite(0), store.sprite(1));
    EXPECT_NE(store.sound(0), nullptr);
    EXPECT_NE(store.sound(1), nullptr);
}

// A size and the corner it should give. The offset is half the size, rounded down: a width of 33
// gives 100 - 16 = 84, a height of 7 gives 100 - 3 = 97, and a size of 1 gives no offset at all.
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
        // The store is shared by all rows, so the index grows with each one and has to be taken
        // from the call.
        const int index = store.get_sprite(file.c_str());
        Canvas canvas(200, 200);
        store.draw_sprite(index, 100, 100, canvas.bitmap);

        // The last column and row that are covered, hence the - 1: a width of 33 from 84 ends at
        // 116. Two opposite corners must be red, and one pixel just outside each of the four edges
        // must still be background, which fixes both position and size.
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
    // Bright pink is the colour Allegro treats as transparent in true-colour sprites. The second
    // colour differs by a single step of red, so a comparison with any tolerance would wrongly
    // skip it.
    const Rgb mask = {255, 0, 255};
    const Rgb almost_mask = {254, 0, 255};
    // Left half the mask colour, right half one step away from it.
    save_image("masked.tga", 10, 10, [&](int x, int) { return x < 5 ? mask : almost_mask; });
    const int index = store.get_sprite("masked.tga");
    Canvas canvas(40, 40);
    // Ten pixels wide and centred on 20, the sprite starts at 20 - 5 = 15. Columns 15 to 19 are
    // the masked half and 20 to 24 the visible one, and the checks take the outer columns of each
    // half.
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
    // For x from 0 to 31 red runs from 40 to 195 and blue from 250 down to 157, so the values stay
    // within a byte and no two columns match. The steps also make a shift by one column visible.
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
    // A tile's position is its top-left corner, unlike a sprite's. The 32 pixels from (5, 7) end
    // at column 36 and row 38, so 4, 37 and 39 are the first coordinates outside that the checks
    // look at.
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
    // Columns 0 to 9 fall off the left edge, so canvas column 0 shows tile column 10, and tile
    // column 31 lands at 21. Clipping must not shift the picture or wrap it round to the right
    // side.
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
    // One row for each clear method, called through a member pointer. The flags decide which
    // expectations below are for an emptied sequence and which for a kept one.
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
        // A store of its own for each row, so that one clear cannot affect the counts of the next.
        // Two entries of each kind make index 1 valid before the clear and out of range after it.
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
        // The 8 x 8 sprite centred on (16, 16) covers 12 to 19, so the pixel checked lies well
        // inside it.
        fresh.draw_sprite(1, 16, 16, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 16, 16, c.sprites ? BACKGROUND : RED));
        clear_to_color(canvas.bitmap, colour(BACKGROUND));
        fresh.draw_tile(1, 0, 0, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, 0, c.tiles ? BACKGROUND : RED));
        if (!c.sounds) {
            EXPECT_NE(fresh.sound(1), nullptr);
        }
        // Called for kept and emptied sounds alike; there is no result to compare, so the check is
        // that the call returns.
        fresh.play_sound(1);

        // The next load into an emptied sequence is index 0 and holds the new file.
        EXPECT_EQ(fresh.get_sprite("blue.tga"), c.sprites ? 0 : 2);
        // A kept sequence still holds indices 0 and 1, so its next load is 2.
        EXPECT_EQ(fresh.get_tile("blue.tga"), c.tiles ? 0 : 2);
        EXPECT_EQ(fresh.get_sound("media/death.wav"), c.sounds ? 0 : 2);
        clear_to_color(canvas.bitmap, colour(BACKGROUND));
        // Blue instead of red proves that the index leads to the new file and not to what was
        // loaded before the clear.
        fresh.draw_tile(c.tiles ? 0 : 2, 0, 0, canvas.bitmap);
        EXPECT_TRUE(test::pixel_is(canvas.bitmap, 0, 0, blue));
    }
}

// The content tells two failures apart: null leaves the path without a file, while an empty string
// creates a file of zero bytes.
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
        // As a std::string the kind is compared by its text; comparing the char pointers would
        // compare addresses.
        const std::string kind = bad.kind;
        ImageStore fresh;
        Canvas canvas(64, 64);
        if (kind == "tile") {
            // The bad file goes between two good ones. Index 2 for the third load shows that the
            // failure used up index 1, and the pointers show that its neighbours were not harmed.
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
            // Nothing is drawn in this branch, so the canvas check after it passes trivially and
            // the call returning is what counts.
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
    // Each sequence holds only index 0, so these are one below the range, the first one past its
    // end, and one far beyond.
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        store.draw_tile(index, 0, 0, canvas.bitmap);
        store.draw_sprite(index, 32, 32, canvas.bitmap);
        store.play_sound(index);
        EXPECT_TRUE(canvas.unchanged());
    }
}

// ---------------------------------------------------------------- files from someone else

// What the store says on standard error while it runs the loads.
std::string reported_by(const std::function<void()> &loads)
{
    // GoogleTest allows one capture of standard error at a time, so the loads must not start
    // another. Its own failure messages go to standard output, so expectations inside the loads do
    // not mix with the captured text.
    testing::internal::CaptureStderr();
    loads();
    return testing::internal::GetCapturedStderr();
}

// The line the store writes for a file that does not load, up to its reason.
std::string report_start(const std::string &path)
{
    // The GNU C library keeps the program's name without its directories in this variable. The
    // working directory is read when this runs, so it must still be the one the load ran in.
    return std::string(program_invocation_short_name) + ": cannot load " + path + " (looked in " +
           std::filesystem::current_path().string() + "): ";
}

// Each report is one line: the program, the file, the directory it was looked for in, why.
void expect_reports(const std::string &reported, const std::string &path, int count,
                    const std::string &reason)
{
    // Searching for this whole start means that reports on other paths, or from another directory,
    // are not counted.
    const std::string start = report_start(path);
    int found = 0;
    for (size_t at = reported.find(start); at != std::string::npos;
         at = reported.find(start, at + 1)) {
        // The reason runs from the end of the start to the line's end. Requiring the newline keeps
        // a text from a later line from being taken for this report's reason.
        const size_t end = reported.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string why = reported.substr(at + start.size(), end - at - start.size());
        // The expected reason need only occur somewhere in the text, so the store may word the
        // rest of the line as it likes.
        EXPECT_NE(why.find(reason), std::string::npos) << "reason \"" << why << "\"";
        ++found;
    }
    EXPECT_EQ(found, count) << reported;
}

TEST_F(StoreTest, HostileFileLeavesAnEmptyEntryAndSaysWhy)
{
    for (const hostile::MediaFile &file : hostile::hostile_images()) {
        SCOPED_TRACE(file.name);
        const std::string path = "media/" + file.name;
        test::write_file(path, file.bytes);
        ImageStore fresh;
        // The file is loaded once as a tile and once as a sprite. Both are the first of their
        // sequence, so both get index 0, and two reports are expected.
        const std::string reported = reported_by([&] {
            EXPECT_EQ(fresh.get_tile(path.c_str()), 0);
            EXPECT_EQ(fresh.get_sprite(path.c_str()), 0);
        });
        EXPECT_EQ(fresh.tile(0), nullptr);
        EXPECT_EQ(fresh.sprite(0), nullptr);
        expect_reports(reported, path, 2, file.fault);
    }
    // Sounds have only one way in, so each file is loaded once and reported once.
    for (const hostile::MediaFile &file : hostile::hostile_sounds()) {
        SCOPED_TRACE(file.name);
        const std::string path = "media/" + file.name;
        test::write_file(path, file.bytes);
        ImageStore fresh;
        const std::string reported =
            reported_by([&] { EXPECT_EQ(fresh.get_sound(path.c_str()), 0); });
        EXPECT_EQ(fresh.sound(0), nullptr);
        expect_reports(reported, path, 1, file.fault);
    }
}

// Size and depth are compared first: getpixel gives packed values whose meaning depends on the
// depth, and the loops take their bounds from the first bitmap alone.
bool same_pixels(BITMAP *a, const BITMAP *stored)
{
    BITMAP *b = const_cast<BITMAP *>(stored);  // Allegro's readers take no const bitmaps
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b)) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The store decodes the bytes it checked; what it gets is what the library gets from the file.
TEST_F(StoreTest, GoodFileLoadsAsTheLibraryLoadsItAndNothingIsSaid)
{
    for (const hostile::MediaFile &file : hostile::good_images()) {
        SCOPED_TRACE(file.name);
        test::write_file(file.name, file.bytes);
        ImageStore fresh;
        const std::string reported = reported_by([&] {
            fresh.get_tile(file.name.c_str());
            fresh.get_sprite(file.name.c_str());
        });
        // The whole captured text must be empty, so a mere warning about a good file fails the
        // test too.
        EXPECT_EQ(reported, "");
        // The reference copy belongs to the test, which destroys it below; the entries it is
        // compared with stay in the store.
        BITMAP *library = load_bitmap(file.name.c_str(), nullptr);
        ASSERT_NE(library, nullptr);
        ASSERT_NE(fresh.tile(0), nullptr);
        EXPECT_TRUE(same_pixels(library, fresh.tile(0)));
        ASSERT_NE(fresh.sprite(0), nullptr);
        // For the sprite only the size is compared with the library's bitmap; the pixels are
        // compared for the tile.
        EXPECT_EQ(fresh.sprite(0)->w, library->w);
        EXPECT_EQ(fresh.sprite(0)->h, library->h);
        destroy_bitmap(library);
    }
    for (const hostile::MediaFile &file : hostile::good_sounds()) {
        SCOPED_TRACE(file.name);
        test::write_file(file.name, file.bytes);
        ImageStore fresh;
        EXPECT_EQ(reported_by([&] { fresh.get_sound(file.name.c_str()); }), "");
        SAMPLE *library = load_sample(file.name.c_str());
        ASSERT_NE(library, nullptr);
        const SAMPLE *stored = fresh.sound(0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->bits, library->bits);
        EXPECT_EQ(stored->stereo, library->stereo);
        EXPECT_EQ(stored->freq, library->freq);
        // Fatal on purpose: the comparison below reads the library's number of bytes from both
        // buffers, so a shorter stored sample must stop the test here.
        ASSERT_EQ(stored->len, library->len);
        // Allegro counts a sample's length in frames, not bytes. A 16-bit stereo sample of 1000
        // frames has 1000 * 2 * 2 = 4000 bytes.
        const size_t bytes = library->len * (library->bits / 8) * (library->stereo ? 2 : 1);
        EXPECT_EQ(memcmp(stored->data, library->data, bytes), 0);
        destroy_sample(library);
    }
}

// A path, the function that puts something unloadable there, and a piece of the reason the store
// must report for it.
struct Unloadable {
    const char *what;
    const char *path;
    void (*make)(const char *path);
    bool sound;  // loaded as a sound, else as a tile
    const char *reason;
};

// Leaves the path empty for the missing file, with the signature the table needs.
void make_nothing(const char *) {}
void make_directory(const char *path)
{
    std::filesystem::create_directories(path);
}
void make_fifo(const char *path)
{
    // An ordinary blocking open of a FIFO for reading waits until a writer comes, and none does
    // here, so a store that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(path, 0644), 0);
}
void make_device_link(const char *path)
{
    // Reading /dev/zero never reaches an end, so a store that read until the end of the file would
    // not finish. The link lets a device appear under a .tga name.
    std::filesystem::create_symlink("/dev/zero", path);
}
void make_dangling_link(const char *path)
{
    // The target is looked up beside the link and is not created here, so following the link fails
    // just as a missing file does.
    std::filesystem::create_symlink("gone.tga", path);
}
// A sparse file past the store's limit: a page of data, the rest a hole.
void make_huge(const char *path)
{
    test::write_file(path, "");
    // 128 << 20 is 134217728, the limit named in the expected reason, so the file is exactly one
    // byte too large. The file must exist before it can be resized.
    std::filesystem::resize_file(path, (128u << 20) + 1);
}
void make_bmp(const char *path)
{
    BITMAP *bitmap = create_bitmap_ex(24, 4, 4);
    clear_to_color(bitmap, colour(RED));
    // Allegro picks the format from the extension, so the path has to end in .bmp for this to
    // write one.
    save_bitmap(path, bitmap, nullptr);
    destroy_bitmap(bitmap);
}
void make_good_wav_copy(const char *path)
{
    // The content is that of a sample other tests load without trouble, so only the name can be
    // the reason for refusing it.
    std::filesystem::copy_file("media/jump.wav", path);
}

const Unloadable UNLOADABLE[] = {
    {"missing", "media/ground.tga", make_nothing, false, "no such file"},
    {"dangling link", "media/ground.tga", make_dangling_link, false, "no such file"},
    {"directory", "media/ground.tga", make_directory, false, "not a regular file"},
    {"FIFO", "media/ground.tga", make_fifo, false, "not a regular file"},
    {"device", "media/ground.tga", make_device_link, false, "not a regular file"},
    {"too large", "media/ground.tga", make_huge, false, "larger than 134217728 bytes"},
    {"another image format", "media/ground.bmp", make_bmp, false, "not a .tga file"},
    {"a sound under another name", "media/jump.voc", make_good_wav_copy, true, "not a .wav file"},
};

// Files that are no media files at all: nothing blocks, nothing is decoded, and the line says why.
TEST_F(StoreTest, FileThatIsNoMediaFileIsSaidSo)
{
    for (const Unloadable &u : UNLOADABLE) {
        SCOPED_TRACE(u.what);
        // Most rows share this path, and a link or FIFO cannot be created where something already
        // exists. Removing a path that does not exist is no error.
        std::filesystem::remove_all("media/ground.tga");
        u.make(u.path);
        ImageStore fresh;
        const bool sound = u.sound;
        const std::string reported = reported_by([&] {
            if (sound) {
                fresh.get_sound(u.path);
            } else {
                fresh.get_tile(u.path);
            }
        });
        // The two pointers have unrelated types, and the conditional needs a common one, hence the
        // casts.
        EXPECT_EQ(sound ? static_cast<const void *>(fresh.sound(0))
                        : static_cast<const void *>(fresh.tile(0)),
                  nullptr);
        expect_reports(reported, u.path, 1, u.reason);
        // Removes a link itself and not what it points to. This also takes away the .bmp and .voc
        // files, which the removal at the top of the loop does not cover.
        std::filesystem::remove_all(u.path);
    }
}

}  // namespace

// The images of a store hold STORE_PIXEL_LIMIT pixels at most, tiles and sprites together: an
// image past the room left is refused before it is decoded and reported as a file that fails its
// check is, and takes none of the room; clearing a sequence gives its room back.
TEST(StoreLimit, ImagesTogetherKeepToThePixelLimit)
{
    // The sides in the table and the number in the expected message are written out for this
    // limit, 4194304 pixels, so a changed limit stops the test here and not in confusing failures
    // below.
    ASSERT_EQ(STORE_PIXEL_LIMIT, 2048u * 2048u);
    enum Op { TILE, SPRITE, CLEAR_TILES, CLEAR_SPRITES };
    struct Step {
        Op op;
        int side;  // of the square image loaded
        bool loads;
    };
    // The second case works close to the limit: two images of 1448 x 1448 take 4193408 pixels and
    // leave 896. A side of 30 needs 900 and is refused, while 28 needs 784 and still fits, which
    // also shows that the refusal took no room.
    const struct {
        const char *what;
        std::vector<Step> steps;
    } cases[] = {
        {"an image of the whole limit, then a pixel more",
         {{TILE, 2048, true}, {TILE, 1, false}, {SPRITE, 1, false}}},
        {"tiles and sprites together",
         {{SPRITE, 1448, true}, {TILE, 1448, true}, {TILE, 30, false}, {SPRITE, 28, true}}},
        {"an image past the limit on its own takes no room",
         {{TILE, 4096, false}, {SPRITE, 4096, false}, {TILE, 2048, true}}},
        {"clearing gives the room back",
         {{TILE, 2048, true},
          {SPRITE, 1, false},
          {CLEAR_TILES, 0, true},
          {SPRITE, 2048, true},
          {TILE, 1, false},
          {CLEAR_SPRITES, 0, true},
          {TILE, 2048, true}}},
    };
    test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ImageStore store;
        // The test's own total of the pixels loaded, compared with the store's after every load.
        size_t held = 0;
        for (const Step &step : c.steps) {
            if (step.op == CLEAR_TILES || step.op == CLEAR_SPRITES) {
                step.op == CLEAR_TILES ? store.clear_tiles() : store.clear_sprites();
                // Zero is right only because the other sequence is empty whenever a case clears
                // one. A case that clears with both filled would need a total for each.
                held = 0;
                EXPECT_EQ(store.image_pixels(), 0u);
                continue;
            }
            const hostile::MediaFile file = hostile::large_run_length_image(step.side);
            test::write_file(file.name, file.bytes);
            const bool tile = step.op == TILE;
            const std::string reported = reported_by([&] {
                tile ? store.get_tile(file.name.c_str()) : store.get_sprite(file.name.c_str());
            });
            // A refused image still takes an index, so the last entry is the one just asked for,
            // and it is null if the load was refused.
            const void *entry = tile ? static_cast<const void *>(store.tile(store.tile_count() - 1))
                                     : store.sprite(store.sprite_count() - 1);
            EXPECT_EQ(entry != nullptr, step.loads) << file.name;
            const size_t pixels = static_cast<size_t>(step.side) * step.side;
            if (step.loads) {
                held += pixels;
                EXPECT_EQ(reported, "");
            } else {
                // The reason names the size of the refused image: for a side of 30 it starts with
                // "its 900 pixels".
                expect_reports(reported, file.name, 1,
                               "its " + std::to_string(pixels) +
                                   " pixels would take the images past 4194304 pixels in all");
            }
            // After a refusal this must be the same total as before the step.
            EXPECT_EQ(store.image_pixels(), held) << file.name;
        }
    }
}
