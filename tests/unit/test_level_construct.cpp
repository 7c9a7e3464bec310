// A new level: its media set and index tables, its starting state, and what its destruction
// deletes.
#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/media_table.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

// The samples of each sound file: its sound code more than 100, so that the sounds of the media
// set can be told apart by their length.
int samples_of(int sound_code)
{
    return 100 + sound_code;
}

// The index each load of the media table gets: the store counts each of its sequences from 0,
// in the order of the loads.
struct Load {
    MediaFile file;
    int index;
};

std::vector<Load> expected_loads()
{
    std::vector<Load> loads;
    int next[3] = {0, 0, 0};
    for (const MediaFile &file : MEDIA_TABLE) {
        loads.push_back({file, next[static_cast<int>(file.kind)]++});
    }
    return loads;
}

int count_of(MediaKind kind)
{
    int count = 0;
    for (const MediaFile &file : MEDIA_TABLE) {
        count += file.kind == kind;
    }
    return count;
}

class ConstructTest : public testing::Test {
protected:
    ConstructTest()
    {
        test::write_test_media();
        for (const MediaFile &file : MEDIA_TABLE) {
            if (file.kind == MediaKind::SOUND) {
                test::write_silence(file.path, samples_of(file.code));
            }
        }
    }
    test::TempDir dir;
};

TEST_F(ConstructTest, EveryCodeHasTheIndexOfItsLoad)
{
    Level level;
    for (const Load &load : expected_loads()) {
        SCOPED_TRACE(load.file.path);
        const int recorded = load.file.kind == MediaKind::SOUND ? level.sound_id[load.file.code]
                                                                : level.tile_image[load.file.code];
        EXPECT_EQ(recorded, load.index);
    }
    // As the game's design numbers them.
    EXPECT_EQ(level.tile_image['A'], 2);
    EXPECT_EQ(level.tile_image['S'], 5);
    EXPECT_EQ(level.tile_image['4'], 6);
    for (int code = 1; code <= 6; ++code) {
        EXPECT_EQ(level.sound_id[code], code - 1) << "sound code " << code;
    }
}

// The index of each code leads to that code's own file: the test media give every image a
// colour of its own.
TEST_F(ConstructTest, EveryIndexHoldsItsCodesFile)
{
    Level level;
    BITMAP *canvas = create_bitmap_ex(24, 64, 64);
    for (const MediaFile &file : MEDIA_TABLE) {
        SCOPED_TRACE(file.path);
        clear_bitmap(canvas);
        const char code = static_cast<char>(file.code);
        if (file.kind == MediaKind::TILE) {
            level.store.draw_tile(level.tile_image[file.code], 0, 0, canvas);
            EXPECT_TRUE(test::pixel_is(canvas, 16, 16, test::tile_colour(code)));
        } else if (file.kind == MediaKind::SPRITE) {
            level.store.draw_sprite(level.tile_image[file.code], 32, 32, canvas);
            EXPECT_TRUE(test::pixel_is(canvas, 32, 32, test::sprite_colour(code)));
        }
    }
    destroy_bitmap(canvas);
    // Air and the start marker show the same file through two separate entries.
    EXPECT_NE(level.store.tile(level.tile_image['A']), level.store.tile(level.tile_image['S']));
}

TEST_F(ConstructTest, EverySoundCodeHoldsItsFile)
{
    Level level;
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind != MediaKind::SOUND) {
            continue;
        }
        SCOPED_TRACE(file.path);
        const SAMPLE *sample = level.store.sound(level.sound_id[file.code]);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->len, static_cast<unsigned>(samples_of(file.code)));
    }
}

TEST_F(ConstructTest, CodesOutsideTheMediaSetHaveNoImage)
{
    Level level;
    for (int value = 0; value < 256; ++value) {
        if (!find_media(MediaKind::TILE, value) && !find_media(MediaKind::SPRITE, value)) {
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
    EXPECT_EQ(level.store.sprite_count(), count_of(MediaKind::SPRITE));
    EXPECT_EQ(level.store.tile_count(), count_of(MediaKind::TILE));
    EXPECT_EQ(level.store.sound_count(), count_of(MediaKind::SOUND));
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
    ASSERT_EQ(level.store.sprite_count(), count_of(MediaKind::SPRITE));
    ASSERT_EQ(level.store.tile_count(), count_of(MediaKind::TILE));
    ASSERT_EQ(level.store.sound_count(), count_of(MediaKind::SOUND));
    for (const Load &load : expected_loads()) {
        SCOPED_TRACE(load.file.path);
        switch (load.file.kind) {
        case MediaKind::SOUND:
            EXPECT_EQ(level.sound_id[load.file.code], load.index);
            EXPECT_EQ(level.store.sound(load.index), nullptr);
            break;
        case MediaKind::TILE:
            EXPECT_EQ(level.tile_image[load.file.code], load.index);
            EXPECT_EQ(level.store.tile(load.index), nullptr);
            break;
        case MediaKind::SPRITE:
            EXPECT_EQ(level.tile_image[load.file.code], load.index);
            EXPECT_EQ(level.store.sprite(load.index), nullptr);
            break;
        }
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
