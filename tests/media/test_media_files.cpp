// The game's images and sounds: the committed files against their sources and against what the
// game needs of them, and the generator's source readers, synthesiser and WAV writer.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/img_stor.h"
#include "media/media_table.h"
#include "media/wav_file.h"
#include "media_out.h"
#include "pixel_art.h"
#include "synth.h"
#include "tests/support/support.h"

namespace {

// Committed files and their sources are opened beneath this directory, while the tests that write
// files use names relative to the working directory.
const std::string SOURCE = PEELRUN_SOURCE_DIR;

// The images of the game's media table, each named as its source is: art/tiles/<name>.txt or
// art/sprites/<name>.txt makes media/<name>.tga.
struct ImageFile {
    // Without directory or extension; the paths to the source and to the media file are both built
    // from it.
    std::string name;
    // Selects the source directory and the rules of size and transparency that the image has to
    // meet.
    bool tile;
    bool stands;  // a sprite that stands on the floor of its tile
};

// The sprites of things that rest on the ground: the player, a lying banana, the bouncer and
// the plant.
const std::string STANDING_SPRITES = "0N13";

// Cuts the name at its last dot, so "grnd_top.tga" gives "grnd_top". A name without a dot comes
// back whole, because substr takes npos as "to the end".
std::string stem_of(const MediaFile &file)
{
    const std::string name = media_file_name(file);
    return name.substr(0, name.rfind('.'));
}

// Each file once, in the table's order.
std::vector<ImageFile> table_images()
{
    std::vector<ImageFile> images;
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind == MediaKind::SOUND) {
            continue;
        }
        const std::string name = stem_of(file);
        bool listed = false;
        // Several table entries may share one file. The first entry that names it decides whether
        // it counts as a tile and whether it stands; later ones are passed over.
        for (const ImageFile &image : images) {
            listed = listed || image.name == name;
        }
        if (!listed) {
            // Whatever is neither a sound nor a sprite counts as a tile. The code is looked up
            // among the standing ones for sprites alone, so a tile with the same code is not held
            // to the floor rule.
            const bool sprite = file.kind == MediaKind::SPRITE;
            images.push_back({name, !sprite,
                              sprite && STANDING_SPRITES.find(static_cast<char>(file.code)) !=
                                            std::string::npos});
        }
    }
    return images;
}

// Unlike the images, sounds are not checked for repeats: a file named by two entries is listed,
// and tested, twice.
std::vector<std::string> table_sounds()
{
    std::vector<std::string> sounds;
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind == MediaKind::SOUND) {
            sounds.push_back(stem_of(file));
        }
    }
    return sounds;
}

// Both lists are filled before main runs. table_images searches STANDING_SPRITES, so that string
// must stay defined above this line.
const std::vector<ImageFile> IMAGES = table_images();
const std::vector<std::string> SOUNDS = table_sounds();

// Opened as binary so that the bytes compare exactly and line ends stay as they are. A file that
// cannot be opened gives an empty string, not an error, so the failure shows in whatever uses the
// text.
std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Parses the shared palette first, since the art may refer to its names. The checks are EXPECT
// because gtest's ASSERT works only in functions that return void; after a failure the caller
// still gets the art, perhaps incomplete.
PixelArt source_art(const ImageFile &image)
{
    NamedColours named;
    std::string error;
    EXPECT_TRUE(parse_palette(read_text(SOURCE + "/art/palette.txt"), named, error)) << error;
    const std::string path =
        SOURCE + "/art/" + (image.tile ? "tiles/" : "sprites/") + image.name + ".txt";
    PixelArt art;
    EXPECT_TRUE(parse_pixel_art(read_text(path), named, art, error)) << path << ": " << error;
    return art;
}

// The test support's colour as the art's own, to compare with the art's pixels.
Rgb art_rgb(test::Rgb c)
{
    return {c.r, c.g, c.b};
}

// A committed image as the game's loader reads it.
struct Loaded {
    // A constructor cannot use ASSERT, so a failed load leaves bitmap null, and the tests check it
    // before they call at(). The null second argument tells Allegro that the image's palette is
    // not wanted.
    explicit Loaded(const std::string &name)
        : bitmap(load_bitmap((SOURCE + "/media/" + name + ".tga").c_str(), nullptr))
    {
    }
    ~Loaded()
    {
        if (bitmap) {
            destroy_bitmap(bitmap);
        }
    }
    // The object owns its bitmap; a copy would destroy the same bitmap a second time.
    Loaded(const Loaded &) = delete;
    Loaded &operator=(const Loaded &) = delete;
    Rgb at(int x, int y) const { return art_rgb(test::pixel(bitmap, x, y)); }
    BITMAP *bitmap;
};

// Compares full rows from first_row, itself included, down to the bottom of the tile. Both bitmaps
// must have loaded and be at least TILE_SIZE on each side.
bool same_rows(const Loaded &a, const Loaded &b, int first_row)
{
    for (int y = first_row; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Relative luminance and contrast ratio as web accessibility guidelines define them.
double luminance(Rgb c)
{
    // Undoes the gamma curve of one 8-bit channel: 0 gives 0 and 255 gives 1, with a straight line
    // for the darkest values and a power curve above them.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black has luminance 0 and white 1; green counts most.
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour is put on top, so the order of the arguments does not matter. Equal colours
// give 1, and black with white gives 1.05 / 0.05 = 21, the greatest ratio possible.
double contrast(Rgb a, Rgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(CommittedImages, LoadExactlyAsTheirSourcesAreDrawn)
{
    // Catches a file written before the graphics mode (red and blue swapped), one that loads
    // upside down, and a committed file that no longer matches its source.
    for (const ImageFile &image : IMAGES) {
        SCOPED_TRACE(image.name);
        const PixelArt art = source_art(image);
        Loaded loaded(image.name);
        ASSERT_NE(loaded.bitmap, nullptr);
        // The sizes must agree before the loop, which reads both pictures at the coordinates of
        // the art. A failed ASSERT ends the whole test, so the images after it are not looked at.
        ASSERT_EQ(loaded.bitmap->w, art.width);
        ASSERT_EQ(loaded.bitmap->h, art.height);
        // Differing pixels are counted and reported once per image; an upside-down picture would
        // otherwise print hundreds of failures.
        int wrong = 0;
        for (int y = 0; y < art.height; ++y) {
            for (int x = 0; x < art.width; ++x) {
                wrong += loaded.at(x, y) != art.at(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CommittedImages, HaveTheSizeAndTransparencyOfTheirKind)
{
    for (const ImageFile &image : IMAGES) {
        SCOPED_TRACE(image.name);
        Loaded loaded(image.name);
        ASSERT_NE(loaded.bitmap, nullptr);
        const int w = loaded.bitmap->w, h = loaded.bitmap->h;
        int pink = 0;
        int bottom_opaque = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool is_pink = loaded.at(x, y) == TRANSPARENT_PINK;
                pink += is_pink;
                // Counts the pixels of the lowest row that are not transparent, which is where a
                // standing sprite has to touch the floor.
                bottom_opaque += y == h - 1 && !is_pink;
            }
        }
        if (image.tile) {
            EXPECT_EQ(w, 32);
            EXPECT_EQ(h, 32);
            EXPECT_EQ(pink, 0);
        } else {
            EXPECT_LE(w, 32);
            EXPECT_LE(h, 32);
            // A sprite needs some pink and something besides pink: with none it would be drawn as
            // a solid block, with nothing else it would be invisible.
            EXPECT_GT(pink, 0);
            EXPECT_LT(pink, w * h);
        }
        if (image.stands) {
            // Drawn centred on the middle of a tile, only a 32-row sprite reaches its floor.
            EXPECT_EQ(h, 32);
            EXPECT_GT(bottom_opaque, 0);
        }
    }
}

TEST(CommittedImages, SpritesDrawnByTheGameLeaveTheirPinkUndrawn)
{
    // Far from the transparent pink, so a pink pixel that does get drawn shows up as a mismatch.
    const Rgb background = {10, 200, 30};
    for (const ImageFile &image : IMAGES) {
        if (image.tile) {
            continue;
        }
        SCOPED_TRACE(image.name);
        const PixelArt art = source_art(image);
        ImageStore store;
        const int index = store.get_sprite((SOURCE + "/media/" + image.name + ".tga").c_str());
        // Drawn at its centre, a sprite of 32 x 32 covers 16 to 47 in both directions, so it lies
        // inside the bitmap with room around it and nothing is clipped.
        BITMAP *screen_like = create_bitmap_ex(24, 64, 64);
        clear_to_color(screen_like, makecol24(background.r, background.g, background.b));
        store.draw_sprite(index, 32, 32, screen_like);
        // Halves are rounded down, as in the store's own centring: a sprite 21 wide starts at 32 -
        // 10 = 22. If the two rounded differently, odd sizes would compare one pixel off.
        const int left = 32 - art.width / 2, top = 32 - art.height / 2;
        int wrong = 0;
        for (int y = 0; y < art.height; ++y) {
            for (int x = 0; x < art.width; ++x) {
                const Rgb got = art_rgb(test::pixel(screen_like, left + x, top + y));
                const Rgb source = art.at(x, y);
                // Where the source is transparent the background must still be there; elsewhere
                // the source colour must have been drawn unchanged.
                wrong += got != (source == TRANSPARENT_PINK ? background : source);
            }
        }
        destroy_bitmap(screen_like);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CommittedImages, TheSkyKeepsTheYellowDisplayTextReadable)
{
    Loaded air("air");
    ASSERT_NE(air.bitmap, nullptr);
    const Rgb yellow = {255, 255, 0};
    // Starts at the greatest possible ratio, then falls to that of the least readable pixel, so
    // one light pixel is enough to fail. Yellow has luminance 0.928, so 4.5 to 1 allows a sky of
    // at most 0.978 / 4.5 - 0.05, about 0.167.
    double worst = 21;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            worst = std::min(worst, contrast(yellow, air.at(x, y)));
        }
    }
    // 4.5 to 1 is the usual least contrast for small text.
    EXPECT_GE(worst, 4.5);
}

TEST(CommittedImages, TilesMeetTheirNeighboursWithoutSeams)
{
    Loaded air("air"), ground("ground"), ground_top("grnd_top"), water("water"),
        water_top("wtr_top"), exit_tile("end"), revive("vorlain");
    ASSERT_TRUE(air.bitmap && ground.bitmap && ground_top.bitmap && water.bitmap &&
                water_top.bitmap && exit_tile.bitmap && revive.bitmap);
    // Ground under ground top, and water under the water surface, continue the earth and the
    // water of the tile above: their lower halves are the same pixels.
    EXPECT_TRUE(same_rows(ground_top, ground, 16));
    EXPECT_TRUE(same_rows(water_top, water, 16));
    // The tiles that stand in the open show the same sky as the air beside them.
    const Rgb sky = air.at(0, 0);
    // Only the two upper corners are compared, with the corner of the air tile: what the tile
    // shows lower down is free to differ.
    for (const Loaded *open : {&water_top, &exit_tile, &revive}) {
        EXPECT_EQ(open->at(0, 0), sky);
        EXPECT_EQ(open->at(31, 0), sky);
    }
}

// A committed sample as the game's loader reads it: Allegro keeps 16-bit samples unsigned.
std::vector<int16_t> signed_samples(const SAMPLE *sample)
{
    std::vector<int16_t> values(sample->len);
    const auto *data = static_cast<const uint16_t *>(sample->data);
    for (size_t i = 0; i < values.size(); ++i) {
        // Flipping the top bit moves the middle of the unsigned range to zero: 0x8000 becomes 0,
        // 0xFFFF becomes 32767 and 0 becomes -32768. This holds for 16-bit mono samples, where len
        // is also the number of values in data.
        values[i] = static_cast<int16_t>(data[i] ^ 0x8000);
    }
    return values;
}

// Owns the sample as Loaded owns its bitmap: null after a failed load, freed once at the end of
// the scope, and not copyable for that reason.
struct LoadedSample {
    explicit LoadedSample(const std::string &path) : sample(load_sample(path.c_str())) {}
    ~LoadedSample()
    {
        if (sample) {
            destroy_sample(sample);
        }
    }
    LoadedSample(const LoadedSample &) = delete;
    LoadedSample &operator=(const LoadedSample &) = delete;
    SAMPLE *sample;
};

TEST(CommittedSounds, LoadAsShortMonoSamplesOfOneLoudness)
{
    // The extremes are gathered over the sounds and compared after the loop. If the quietest is
    // 0.2, the loudest must stay under 0.202.
    double quietest = 1, loudest = 0;
    for (const std::string &name : SOUNDS) {
        SCOPED_TRACE(name);
        LoadedSample loaded(SOURCE + "/media/" + name + ".wav");
        ASSERT_NE(loaded.sample, nullptr);
        EXPECT_EQ(loaded.sample->stereo, 0);
        EXPECT_EQ(loaded.sample->bits, 16);
        // Asserted, not just expected, because the next line divides by it.
        ASSERT_GT(loaded.sample->freq, 0);
        // len counts samples, so dividing by the rate gives seconds: 11025 at 22050 Hz is 0.5. The
        // cast keeps the fraction.
        EXPECT_LT(static_cast<double>(loaded.sample->len) / loaded.sample->freq, 1.0);
        const double level = loudness_of(signed_samples(loaded.sample), loaded.sample->freq);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    EXPECT_GT(quietest, 0.1);
    EXPECT_LT(loudest / quietest, 1.01);
}

TEST(CommittedSounds, StartAndEndInSilence)
{
    for (const std::string &name : SOUNDS) {
        SCOPED_TRACE(name);
        LoadedSample loaded(SOURCE + "/media/" + name + ".wav");
        ASSERT_NE(loaded.sample, nullptr);
        const std::vector<int16_t> values = signed_samples(loaded.sample);
        // Guards front() and back(), and the loop over the first and last millisecond, which at
        // 22050 Hz takes 22 values from either end.
        ASSERT_GT(values.size(), 100u);
        int peak = 0;
        for (int16_t v : values) {
            // Widened to int first, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_EQ(values.front(), 0);
        EXPECT_EQ(values.back(), 0);
        // Within the first and the last millisecond the sound is still fading.
        const size_t ms = loaded.sample->freq / 1000;
        for (size_t i = 0; i < ms; ++i) {
            // The limit is relative to the sound's own peak: with a peak of 9000, a value of 3000
            // this near to an end fails. A sound that starts or stops abruptly would click.
            EXPECT_LT(std::abs(values[i]), peak / 3) << "sample " << i;
            EXPECT_LT(std::abs(values[values.size() - 1 - i]), peak / 3) << "sample -" << i;
        }
    }
}

TEST(PixelArtSource, ReadsNamedHexAndTransparentColoursRowByRow)
{
    const NamedColours named = {{"sky", {63, 109, 181}}};
    PixelArt art;
    std::string error;
    // One source holds the forms the reader accepts: comments before and after the picture, blank
    // lines, a shared name, a hex colour in capitals, and a row that ends in CR LF, whose CR must
    // not count as a fourth pixel.
    ASSERT_TRUE(
        parse_pixel_art("# a test image\n"
                        "palette\n"
                        ". transparent\n"
                        "s sky\n"
                        "r #FF8000\n"
                        "\n"
                        "pixels\n"
                        "s.r\n"
                        "rrs\r\n"
                        "\n"
                        "# notes after the picture\n",
                        named, art, error))
        << error;
    ASSERT_EQ(art.width, 3);
    ASSERT_EQ(art.height, 2);
    // at() takes the column first. (2, 0) is the "r" that ends the first row and (2, 1) the "s"
    // that ends the second, so swapped coordinates or rows would show.
    EXPECT_EQ(art.at(0, 0), (Rgb{63, 109, 181}));
    EXPECT_EQ(art.at(1, 0), TRANSPARENT_PINK);
    EXPECT_EQ(art.at(2, 0), (Rgb{255, 128, 0}));
    EXPECT_EQ(art.at(0, 1), (Rgb{255, 128, 0}));
    EXPECT_EQ(art.at(2, 1), (Rgb{63, 109, 181}));
}

TEST(PixelArtSource, NamesTheLineAndTheFault)
{
    const NamedColours named = {{"sky", {63, 109, 181}}};
    struct Case {
        const char *source;
        const char *message;
    };
    // Each source breaks one rule. Lines count from 1 and include blank ones: in the split-rows
    // case the empty line is 5 and the stray row is reported at 6.
    const Case cases[] = {
        {"palette\ns sky\npixels\nss\ns\n", "line 5: row is 1 pixels wide, the first is 2"},
        {"palette\ns sky\npixels\nsx\n", "line 4: 'x' (column 2) is not in the palette"},
        {"palette\ns sea\npixels\ns\n", "line 2: no colour is named \"sea\""},
        {"palette\ns sky\ns #000000\npixels\ns\n", "line 3: 's' is in the palette twice"},
        {"palette\ns #12345\npixels\ns\n", "line 2: \"#12345\" is not a #rrggbb colour"},
        {"palette\ns sky\npixels\ns\n\ns\n", "line 6: pixel rows must not be split"},
        {"palette\ns sky\npixels\n", "no pixel rows"},
        {"s sky\n", "line 1: expected \"palette\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        PixelArt art;
        std::string error;
        EXPECT_FALSE(parse_pixel_art(c.source, named, art, error));
        // The message need only contain the expected text, so the reader may put more around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PixelArtSource, SharedPaletteRejectsBrokenAndRepeatedNames)
{
    NamedColours named;
    std::string error;
    EXPECT_TRUE(parse_palette("# colours\nsky #3f6db5\n\nink #1e1a2b\n", named, error));
    EXPECT_EQ(named.at("ink"), (Rgb{0x1e, 0x1a, 0x2b}));
    // Emptied between the cases, so that a name left from the one before cannot be the reason for
    // a refusal.
    named.clear();
    EXPECT_FALSE(parse_palette("sky #3f6db5\nsky #000000\n", named, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    named.clear();
    // The colour is well formed; the name is refused, because pixel art uses that word for pixels
    // that are not drawn.
    EXPECT_FALSE(parse_palette("transparent #ff00ff\n", named, error));
    named.clear();
    EXPECT_FALSE(parse_palette("sky blue\n", named, error));
}

// A picture of one colour for tests to alter. Pixels are stored row after row, so (x, y) is at y *
// w + x.
PixelArt filled(int w, int h, Rgb colour)
{
    PixelArt art;
    art.width = w;
    art.height = h;
    art.pixels.assign(w * h, colour);
    return art;
}

TEST(ImageRules, TilesAndSpritesKeepToWhatTheGameDraws)
{
    const Rgb grey = {90, 90, 90};
    PixelArt sprite = filled(32, 32, TRANSPARENT_PINK);
    // At 32 wide this is column 8 of row 1: one visible pixel is enough for a valid sprite.
    sprite.pixels[40] = grey;
    // Has both pink and a visible pixel, so its width of 33 is what gets it refused.
    PixelArt wide_sprite = filled(33, 20, TRANSPARENT_PINK);
    wide_sprite.pixels[0] = grey;
    PixelArt pink_tile = filled(32, 32, grey);
    // The last of the 1024 pixels, so a check that stops short of the end would miss it.
    pink_tile.pixels[1023] = TRANSPARENT_PINK;
    std::string error;
    EXPECT_TRUE(check_tile(filled(32, 32, grey), error)) << error;
    EXPECT_FALSE(check_tile(filled(32, 31, grey), error));
    EXPECT_FALSE(check_tile(pink_tile, error));
    EXPECT_TRUE(check_sprite(sprite, error)) << error;
    EXPECT_FALSE(check_sprite(wide_sprite, error));
    // These two have an allowed size and fail on content: one has no transparent pixel, the other
    // nothing else.
    EXPECT_FALSE(check_sprite(filled(20, 20, grey), error));
    EXPECT_FALSE(check_sprite(filled(20, 20, TRANSPARENT_PINK), error));
}

TEST(SoundRecipes, NamesTheLineAndTheFault)
{
    struct Case {
        const char *recipe;
        const char *message;
    };
    // Some cases sit just past a limit: a layer from 0.15 for 0.1 ends at 0.25 in a sound of 0.2,
    // and a length of exactly 1.0 is already too long. Attack and release are weighed together:
    // 0.08 + 0.08 exceeds the layer's 0.1, though either alone would fit.
    const Case cases[] = {
        {"sound a.wav\nlength 0.2\nhum at=0 len=0.1\n", "line 3: expected a setting"},
        {"sound a.wav\nlength 0.2\nsine at=0 freq=400\n", "line 3: a layer needs len="},
        {"sound a.wav\nlength 0.2\nsine at=0.15 len=0.1\n", "runs past the sound's length"},
        {"sound a.wav\nlength 1.0\nsine len=0.1\n", "line 2: a sound lasts less than a second"},
        {"sound a.wav\nlength 0.2\nsine len=0.1 pitch=3\n", "line 3: unknown setting \"pitch\""},
        {"sound a.wav\nlength 0.2\nsine len=0.1 vol=2\n", "line 3: vol must be from 0 to 1"},
        {"sound a.wav\nlength 0.2\nsine len=0.1 attack=0.08 release=0.08\n",
         "line 3: attack and release are longer than the layer"},
        {"sine len=0.1\n", "line 1: a layer belongs to a sound"},
        {"sound a.wav\nlength 0.2\nsine len=0.1\nsound a.wav\n", "line 4: a.wav is made twice"},
        {"sound a.wav\nlength 0.2\n", "has no layers"},
        {"sound a.wav\nrate 8000\n", "line 2: \"rate\" is not a setting here"},
        {"sound a.mp3\n", "line 1: a sound's file name ends in .wav"},
        {"# nothing\n", "no sounds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recipe);
        SoundBook book;
        std::string error;
        EXPECT_FALSE(parse_sounds(c.recipe, book, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Synthesis, OwnSineAndExponentialsAgreeWithTheLibrary)
{
    // The odd step lands on ever different phases, on both sides of zero. The sine takes whole
    // turns, not radians, so 0.25 stands for its peak.
    for (double t = -3.0; t <= 3.0; t += 0.0137) {
        EXPECT_NEAR(synth_sin_turns(t), std::sin(2 * 3.14159265358979323846 * t), 1e-7) << t;
        // Arguments run from -12 to 12, so results go from about 0.0002 to 4096. The tolerance
        // scales with the result, as a fixed one would be too loose at one end or too strict at
        // the other.
        EXPECT_NEAR(synth_exp2(t * 4), std::exp2(t * 4), 1e-12 * std::exp2(t * 4)) << t;
    }
    // Values below and above 1, exact powers of two, and 3.999 just under one, where splitting off
    // the exponent could go wrong.
    for (double x : {0.001, 0.37, 1.0, 1.5, 2.0, 3.999, 1000.0, 20000.0}) {
        EXPECT_NEAR(synth_log2(x), std::log2(x), 1e-12) << x;
    }
}

// The pitch over the first or the last few periods of a sound, from the distance between its
// upward zero crossings.
double pitch_at_end(const std::vector<int16_t> &samples, int rate, bool at_start)
{
    const int periods = 5;
    std::vector<size_t> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        // A wave goes upward through zero once per period. Testing for below zero and then zero or
        // more counts a crossing once even if a sample is exactly 0, and ignores leading silence.
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            crossings.push_back(i);
        }
    }
    // Five periods lie between six crossings. With fewer the result is 0, which no expected pitch
    // matches, and the indices below stay in range.
    if (crossings.size() <= periods) {
        return 0;
    }
    const size_t span = at_start ? crossings[periods] - crossings[0]
                                 : crossings.back() - crossings[crossings.size() - 1 - periods];
    // At 22050 Hz a 441 Hz tone repeats every 50 samples, so five periods span 250 and 5 * 22050 /
    // 250 gives 441.
    return periods * static_cast<double>(rate) / span;
}

TEST(Synthesis, LayersPlayTheirPitchesAndSweeps)
{
    struct Case {
        const char *layer;
        double start_pitch;
        double end_pitch;
    };
    // One layer per sound, so the crossings belong to a single wave. The square with a duty of
    // 0.25 still rises once per period, so its pitch reads the same.
    const Case cases[] = {
        {"sine at=0 len=0.5 freq=441", 441, 441},
        {"square at=0 len=0.5 freq=300 duty=0.25", 300, 300},
        {"triangle at=0 len=0.5 freq=200 to=800", 200, 800},
        {"saw at=0 len=0.5 freq=1000 to=250", 1000, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layer);
        SoundBook book;
        std::string error;
        ASSERT_TRUE(
            parse_sounds(std::string("sound t.wav\nlength 0.5\n") + c.layer + "\n", book, error))
            << error;
        std::vector<int16_t> samples;
        ASSERT_TRUE(render_sound(book.sounds[0], book, samples, error)) << error;
        // Half a second at the book's default rate of 22050.
        ASSERT_EQ(samples.size(), 11025u);
        // The five periods average a pitch that may be moving, and crossings fall on whole
        // samples, hence the 5 percent: a start of 200 Hz may measure 190 to 210.
        EXPECT_NEAR(pitch_at_end(samples, book.rate, true), c.start_pitch, c.start_pitch * 0.05);
        EXPECT_NEAR(pitch_at_end(samples, book.rate, false), c.end_pitch, c.end_pitch * 0.05);
        // Whatever the waveform, rendering levels the sound to the loudness set in the book.
        EXPECT_NEAR(loudness_of(samples, book.rate), book.loudness, 0.001);
    }
}

TEST(Synthesis, NoiseIsTheSameOnEveryRenderAndChangesWithItsSeed)
{
    SoundBook book;
    std::string error;
    // The recipes differ in name and seed alone, so a difference between the results comes from
    // the seed.
    ASSERT_TRUE(
        parse_sounds("sound a.wav\nlength 0.1\nnoise len=0.1 freq=22050 seed=7\n"
                     "sound b.wav\nlength 0.1\nnoise len=0.1 freq=22050 seed=8\n",
                     book, error))
        << error;
    std::vector<int16_t> first, again, other;
    ASSERT_TRUE(render_sound(book.sounds[0], book, first, error));
    // The second render uses the same book, so noise that carried its state over from the first
    // would differ here.
    ASSERT_TRUE(render_sound(book.sounds[0], book, again, error));
    ASSERT_TRUE(render_sound(book.sounds[1], book, other, error));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(Synthesis, ASoundThatWouldClipIsRefused)
{
    // A short click in a long silence: levelling its loudness up to full scale would need
    // more than full scale at the click.
    SoundBook book;
    std::string error;
    ASSERT_TRUE(
        parse_sounds("loudness 0.9\nsound a.wav\nlength 0.3\n"
                     "noise at=0.1 len=0.002 freq=22050\n",
                     book, error))
        << error;
    std::vector<int16_t> samples;
    // The recipe parses without complaint, since the peak after levelling is known only once the
    // sound is rendered.
    EXPECT_FALSE(render_sound(book.sounds[0], book, samples, error));
    EXPECT_NE(error.find("would clip"), std::string::npos) << error;
}

TEST(WavFiles, AllegroReadsBackEverySampleValue)
{
    // Kept to the end of the test: the relative names below belong to its directory.
    test::TempDir dir;
    // Holds zero, its neighbours and both ends of the range, where a wrong offset or sign would
    // show. -32768 matters because it has no positive counterpart.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32767, -32768, 1234, -4321, 0};
    std::string error;
    ASSERT_TRUE(write_wav("t.wav", samples, 11025, error)) << error;
    EXPECT_TRUE(verify_wav(samples, 11025, "t.wav", error)) << error;
    // Loads the file again without verify_wav, so a mistake in that function cannot hide one in
    // the writer.
    LoadedSample loaded("t.wav");
    ASSERT_NE(loaded.sample, nullptr);
    EXPECT_EQ(loaded.sample->freq, 11025);
    EXPECT_EQ(signed_samples(loaded.sample), samples);
}

// The files in the working directory, by name.
std::vector<std::string> files_here()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WavFiles, ReplaceAFileWholeAndLeaveNothingBesideIt)
{
    test::TempDir dir;
    test::write_file("t.wav", "what was here before");
    const std::vector<int16_t> samples(300, 1000);
    std::string error;
    ASSERT_TRUE(write_wav("t.wav", samples, 22050, error)) << error;
    EXPECT_EQ(read_text("t.wav"), wav_bytes(samples, 22050));
    // Listing the whole directory also catches a temporary file left behind by the writer.
    EXPECT_EQ(files_here(), std::vector<std::string>{"t.wav"});
}

TEST(WavFiles, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(write_wav("no_such_dir/t.wav", {0, 0}, 11025, error));
    EXPECT_NE(error.find("no_such_dir/t.wav"), std::string::npos) << error;
    // Compared with the C library's own text for the error, so the test does not depend on its
    // wording.
    EXPECT_NE(error.find(strerror(ENOENT)), std::string::npos) << error;
    // A directory where the file should be: it is left as it is, and nothing is made beside it.
    std::filesystem::create_directory("taken.wav");
    EXPECT_FALSE(write_wav("taken.wav", {0, 0}, 11025, error));
    EXPECT_NE(error.find(strerror(EISDIR)), std::string::npos) << error;
    EXPECT_EQ(files_here(), std::vector<std::string>{"taken.wav"});
}

TEST(TgaFiles, WrittenImagesLoadBackTheRightWayUpAndUnswapped)
{
    test::TempDir dir;
    // Red except for two pixels placed off centre: index 1 is the top middle and index 5 the
    // bottom right. Flipped, the top middle would read red; with channels swapped, its blue would
    // turn red.
    PixelArt art = filled(3, 2, Rgb{255, 0, 0});
    art.pixels[1] = {0, 0, 255};
    art.pixels[5] = {1, 2, 3};
    std::string error;
    ASSERT_TRUE(write_tga(art, "t.tga", error)) << error;
    EXPECT_TRUE(verify_tga(art, "t.tga", error)) << error;
    BITMAP *bitmap = load_bitmap("t.tga", nullptr);
    ASSERT_NE(bitmap, nullptr);
    const int top_middle = getpixel(bitmap, 1, 0), bottom_right = getpixel(bitmap, 2, 1);
    // These getters take a 24-bit colour value, so the bitmap must have been loaded at that depth.
    EXPECT_EQ(getb24(top_middle), 255);
    EXPECT_EQ(getr24(top_middle), 0);
    EXPECT_EQ(getr24(bottom_right), 1);
    EXPECT_EQ(getg24(bottom_right), 2);
    EXPECT_EQ(getb24(bottom_right), 3);
    destroy_bitmap(bitmap);
    // verify_tga notices a file that does not match.
    art.pixels[0] = {0, 255, 0};
    EXPECT_FALSE(verify_tga(art, "t.tga", error));
}

}  // namespace
