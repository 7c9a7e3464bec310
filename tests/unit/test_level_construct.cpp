// A new level: its media set and index tables, its starting state, and what its destruction
// deletes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/support.h"
#include "world/level.h"

namespace {

// A silent 8-bit mono WAV file of a given number of samples, so that the sounds of the media set
// can be told apart by their length.
void save_wav(const std::string &path, unsigned samples)
{
    std::string wav;
    auto put = [&wav](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav += static_cast<char>((v >> (8 * i)) & 0xff);
        }
    };
    wav += "RIFF";
    put(36 + samples, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(11025, 4);
    put(11025, 4);
    put(1, 2);
    put(8, 2);
    wav += "data";
    put(samples, 4);
    wav += std::string(samples, static_cast<char>(128));
    test::write_file(path, wav);
}

struct SoundFile {
    int code;
    const char *file;
    unsigned samples;
};

const SoundFile SOUND_FILES[] = {
    {SND_BANANA, "media/banana.wav", 101}, {SND_SPLASH, "media/splash.wav", 102},
    {SND_DEATH, "media/death.wav", 103},   {SND_PICKUP, "media/banana_p.wav", 104},
    {SND_JUMP, "media/jump.wav", 105},     {SND_HIGHSCORE, "media/h_score.wav", 106},
};

struct ImageEntry {
    char code;
    int index;
    bool tile;  // into the store's tiles, else its sprites
};

const ImageEntry IMAGE_ENTRIES[] = {
    {'L', 0, true},  {'T', 1, true},  {'A', 2, true},  {'W', 3, true},  {'V', 4, true},
    {'S', 5, true},  {'E', 6, true},  {'M', 7, true},  {'0', 0, false}, {'B', 1, false},
    {'N', 2, false}, {'1', 3, false}, {'2', 4, false}, {'3', 5, false}, {'4', 6, false},
};

class ConstructTest : public testing::Test {
protected:
    ConstructTest()
    {
        test::write_test_media();
        for (const SoundFile &sound : SOUND_FILES) {
            save_wav(sound.file, sound.samples);
        }
    }
    test::TempDir dir;
};

TEST_F(ConstructTest, EveryImageCodeHasItsIndex)
{
    Level level;
    for (const ImageEntry &entry : IMAGE_ENTRIES) {
        SCOPED_TRACE(std::string("code ") + entry.code);
        EXPECT_EQ(level.tile_image[static_cast<unsigned char>(entry.code)], entry.index);
    }
}

// The index of each code leads to that code's own file: the test media give every image a
// colour of its own.
TEST_F(ConstructTest, EveryIndexHoldsItsCodesFile)
{
    Level level;
    BITMAP *canvas = create_bitmap_ex(24, 64, 64);
    for (const ImageEntry &entry : IMAGE_ENTRIES) {
        SCOPED_TRACE(std::string("code ") + entry.code);
        clear_bitmap(canvas);
        const int index = level.tile_image[static_cast<unsigned char>(entry.code)];
        if (entry.tile) {
            level.store.draw_tile(index, 0, 0, canvas);
            EXPECT_TRUE(test::same(test::pixel(canvas, 16, 16), test::tile_colour(entry.code)));
        } else {
            level.store.draw_sprite(index, 32, 32, canvas);
            EXPECT_TRUE(test::same(test::pixel(canvas, 32, 32), test::sprite_colour(entry.code)));
        }
    }
    destroy_bitmap(canvas);
    // Air and the start marker show the same file through two separate entries.
    EXPECT_NE(level.store.tile(level.tile_image['A']), level.store.tile(level.tile_image['S']));
}

TEST_F(ConstructTest, EverySoundCodeHasItsIndexAndFile)
{
    Level level;
    for (const SoundFile &sound : SOUND_FILES) {
        SCOPED_TRACE(sound.file);
        const int index = level.sound_id[sound.code];
        EXPECT_EQ(index, sound.code - 1);
        const SAMPLE *sample = level.store.sound(index);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->len, sound.samples);
    }
}

TEST_F(ConstructTest, CodesOutsideTheMediaSetHaveNoImage)
{
    Level level;
    const std::string image_codes = "LTAWVSEM0BN1234";
    for (int value = 0; value < 256; ++value) {
        if (image_codes.find(static_cast<char>(value)) == std::string::npos) {
            EXPECT_EQ(level.tile_image[value], NO_IMAGE) << "byte " << value;
        }
    }
}

TEST_F(ConstructTest, StartsWithOnePlayerAndNothingElse)
{
    Level level;
    EXPECT_TRUE(level.players[0].alive);
    EXPECT_FALSE(level.players[1].alive);
    EXPECT_TRUE(level.enemies.empty());
    EXPECT_TRUE(level.bananas.empty());
    for (int r = 0; r < MAP_ROWS; ++r) {
        EXPECT_TRUE(level.rows[r].empty()) << "row " << r;
    }
    EXPECT_EQ(level.score, 0u);
    EXPECT_EQ(level.get_score(), 0u);
    EXPECT_EQ(level.store.sprite_count(), 7);
    EXPECT_EQ(level.store.tile_count(), 8);
    EXPECT_EQ(level.store.sound_count(), 6);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(level.players[k].get_img(), '0') << "player " << k;
        EXPECT_EQ(level.players[k].bananas_left(), 0) << "player " << k;
    }
}

TEST_F(ConstructTest, TheThrownBananaTemplate)
{
    Level level;
    EXPECT_EQ(level.thrown_banana.img, 'N');
    EXPECT_TRUE(level.thrown_banana.thrown);
    EXPECT_FALSE(level.thrown_banana.landed);
    EXPECT_EQ(level.thrown_banana.vel_y, 0);
}

// Without any media the level is built all the same, every file an empty entry at its index.
TEST(ConstructWithoutMedia, EveryEntryIsThereAndEmpty)
{
    test::TempDir dir;
    Level level;
    ASSERT_EQ(level.store.sprite_count(), 7);
    ASSERT_EQ(level.store.tile_count(), 8);
    ASSERT_EQ(level.store.sound_count(), 6);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(level.store.sprite(i), nullptr) << "sprite " << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(level.store.tile(i), nullptr) << "tile " << i;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(level.store.sound(i), nullptr) << "sound " << i;
    }
    for (const ImageEntry &entry : IMAGE_ENTRIES) {
        EXPECT_EQ(level.tile_image[static_cast<unsigned char>(entry.code)], entry.index)
            << "code " << entry.code;
    }
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(level.sound_id[code], code - 1) << "sound code " << code;
    }
}

// An enemy that writes down its own deletion.
class CountedEnemy final : public Enemy {
public:
    CountedEnemy(int id, std::vector<int> &deleted) : Enemy(0, 0, '1'), id(id), deleted(deleted) {}
    ~CountedEnemy() override { deleted.push_back(id); }
    int update(char (*)[3], const Player *) override { return 0; }
    void bananize() override {}

private:
    int id;
    std::vector<int> &deleted;
};

TEST(LevelDestruction, DeletesEachEnemyOnceFromFirstToLast)
{
    test::TempDir dir;
    std::vector<int> deleted;
    {
        Level level;
        for (int id = 0; id < 3; ++id) {
            level.enemies.push_back(std::make_unique<CountedEnemy>(id, deleted));
        }
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
}

// A load deletes the enemies of the previous level; a level left without enemies then deletes
// nothing more when it goes.
TEST(LevelDestruction, AnEmptyLevelDeletesNothing)
{
    test::TempDir dir;
    test::write_level("media/plain.lvl", test::rows_at_bottom({"LLLL"}), "");
    std::vector<int> deleted;
    {
        Level level;
        level.enemies.push_back(std::make_unique<CountedEnemy>(0, deleted));
        level.enemies.push_back(std::make_unique<CountedEnemy>(1, deleted));
        level.load_level("media/plain.lvl");
        EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
        EXPECT_TRUE(level.enemies.empty());
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
}

}  // namespace
