// A long soak: 100,000 frames, about three hours of play at 110 ms a frame, over the four shipped
// levels in turn, with both players in play and random keys from a fixed seed. Each cycle is one
// game: a new Level that plays the four level files one after the other, each until it is
// completed or ends. After every frame the rules that must always hold are checked, and the heap
// must not grow from the end of the first cycle to the end of the last. The sanitizer build runs
// the same frames and fails on any fault behind them.
#include <allegro.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/level_order.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "world/level.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef SOAK_UNDER_ASAN
// The sanitizer's allocator counts the bytes in use itself; malloc's own figures mean nothing
// under it. Not every compiler ships the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

const int SOAK_FRAMES = 100000;

// The bytes the program holds on the heap, and by how much they may differ between the end of the
// first cycle and the end of the last. The sanitizer's allocator counts exactly what is held.
// glibc's figure also counts freed blocks that its per-thread cache keeps for reuse, which comes
// and goes by some hundred bytes; a leak would grow with every one of the cycles.
#ifdef SOAK_UNDER_ASAN
const size_t HEAP_TOLERANCE = 1024;
size_t heap_in_use()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
const size_t HEAP_TOLERANCE = 4096;
size_t heap_in_use()
{
    return mallinfo2().uordblks;
}
#endif

// Random input words from a fixed seed. Each player holds a word for a few frames, as people hold
// keys, and runs right more often than left so that the levels are crossed.
class Keys {
public:
    int next(int p)
    {
        if (held_[p] == 0) {
            held_[p] = 1 + static_cast<int>(rng_() % 8);
            word_[p] = 0;
            const unsigned roll = rng_();
            if (roll % 4 < 2) {
                word_[p] |= INPUT_RIGHT;
            } else if (roll % 4 == 2) {
                word_[p] |= INPUT_LEFT;
            }
            if ((roll >> 4) % 10 < 3) {
                word_[p] |= INPUT_JUMP;
            }
            if ((roll >> 8) % 10 < 2) {
                word_[p] |= INPUT_FIRE;
            }
        }
        --held_[p];
        return word_[p];
    }

private:
    std::mt19937 rng_{20240611};
    int word_[2] = {0, 0};
    int held_[2] = {0, 0};
};

size_t lying_bananas(const Level &level)
{
    size_t count = 0;
    for (const Banana &banana : level.bananas) {
        count += banana.thrown ? 0 : 1;
    }
    return count;
}

// What one frame may change, taken just before it.
struct Before {
    size_t lying;
    size_t enemies;
    uint32_t score;
    double time_left;
    int last_tick;
};

Before take(const Level &level)
{
    return {lying_bananas(level), level.enemies.size(), level.score, level.time_left,
            level.last_tick};
}

// The rules that hold after every frame; an empty result when they all do.
std::string broken_rules(const Level &level, const Before &before, int status)
{
    char text[200];
    for (int k = 0; k < 2; ++k) {
        if (level.players[k].banana_count < 0) {
            snprintf(text, sizeof text, "player %d holds %d bananas", k,
                     level.players[k].banana_count);
            return text;
        }
    }
    if (level.enemies.size() > before.enemies) {
        snprintf(text, sizeof text, "the enemies grew from %zu to %zu", before.enemies,
                 level.enemies.size());
        return text;
    }
    const size_t lying = lying_bananas(level);
    if (lying > before.lying) {
        snprintf(text, sizeof text, "the lying bananas grew from %zu to %zu", before.lying, lying);
        return text;
    }
    const size_t pickups = before.lying - lying;
    const size_t kills = before.enemies - level.enemies.size();

    // A frame gains at most 100 a pickup and 500 a kill, then half of it all at the exit, and
    // loses at most 1000 for each of the two players. A wrapped score is far outside either.
    const int64_t gains = 100 * static_cast<int64_t>(pickups) + 500 * static_cast<int64_t>(kills);
    const int64_t change = static_cast<int64_t>(level.score) - before.score;
    const int64_t most = gains + (before.score + gains) / 2;
    if (change < -2000 || change > most) {
        snprintf(text, sizeof text, "the score went from %" PRIu32 " to %" PRIu32, before.score,
                 level.score);
        return text;
    }

    // The clock gains 20 s a pickup and nothing else; it loses the ticks since its last step,
    // except in the frame that completes the level, where it does not run.
    const double rise = BANANA_SECONDS * pickups;
    const double elapsed = status == LEVEL_COMPLETE ? 0.0 : (ticks - before.last_tick) / 100.0;
    const double change_of_time = level.time_left - before.time_left;
    if (change_of_time > rise + 1e-9 || change_of_time < rise - elapsed - 1e-9) {
        snprintf(text, sizeof text, "the time went from %.3f to %.3f with %zu pickups",
                 before.time_left, level.time_left, pickups);
        return text;
    }
    return "";
}

// The centre of the first revive tile of the map, or (-1, -1).
std::pair<int, int> find_reviver(const Level &level)
{
    for (int r = 0; r < MAP_ROWS; ++r) {
        const size_t c = level.rows[r].find(TILE_REVIVE);
        if (c != std::string::npos) {
            return {static_cast<int>(c) * TILE_SIZE + TILE_SIZE / 2, r * TILE_SIZE + TILE_SIZE / 2};
        }
    }
    return {-1, -1};
}

class Soak : public testing::Test {
protected:
    void SetUp() override
    {
        // The shipped media and levels, over test media for whatever is not shipped.
        test::write_test_media();
        const std::filesystem::path shipped = std::filesystem::path(PEELRUN_SOURCE_DIR) / "media";
        for (const char *file : LEVEL_FILES) {
            const std::filesystem::path name = std::filesystem::path(file).filename();
            ASSERT_TRUE(std::filesystem::exists(shipped / name)) << (shipped / name);
        }
        std::filesystem::copy(shipped, "media",
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        buffer = create_bitmap_ex(24, 640, 480);
        ASSERT_NE(buffer, nullptr);
    }
    void TearDown() override
    {
        if (buffer) {
            destroy_bitmap(buffer);
        }
    }

    test::TempDir dir;
    BITMAP *buffer = nullptr;
};

TEST_F(Soak, HundredThousandFramesOnTheShippedLevels)
{
    Keys keys;
    int frames = 0;
    int both_in_play = 0;
    int revived_on_tile = 0;
    int cycles = 0;
    size_t heap_after_first_cycle = 0;
    std::string broken;

    while (frames < SOAK_FRAMES && broken.empty()) {
        {
            Level level;
            for (const char *file : LEVEL_FILES) {
                if (frames >= SOAK_FRAMES || !broken.empty()) {
                    break;
                }
                level.load_level(file);
                const std::pair<int, int> reviver = find_reviver(level);
                int status = PLAY_ON;
                while (status == PLAY_ON && frames < SOAK_FRAMES) {
                    int inputs[2] = {keys.next(0), keys.next(1)};
                    int tile_revive_for = -1;
                    Player *const out[2] = {level.players[0].alive ? nullptr : &level.players[0],
                                            level.players[1].alive ? nullptr : &level.players[1]};
                    if (out[0] || out[1]) {
                        const int in_play = out[0] ? (out[1] ? -1 : 1) : 0;
                        if (in_play >= 0 && reviver.first >= 0) {
                            // The player in play steps onto the revive tile and fires: the
                            // level's own revive rule brings the other back.
                            level.players[in_play].set_position(reviver.first, reviver.second);
                            inputs[in_play] |= INPUT_FIRE;
                            tile_revive_for = 1 - in_play;
                        } else {
                            // No tile to do it, or nobody left to press fire: back in play
                            // the way the tile would do it, where the level starts or beside
                            // the player in play.
                            const Player &anchor =
                                in_play >= 0 ? level.players[in_play] : level.players[0];
                            const int x = anchor.get_x();
                            const int y = anchor.get_y();
                            for (Player *player : out) {
                                if (player) {
                                    player->reset();
                                    player->set_position(x, y);
                                    player->alive = true;
                                }
                            }
                        }
                    }

                    const Before before = take(level);
                    status = test::run_frame(level, inputs[0], inputs[1]);
                    level.draw(buffer);
                    ++frames;
                    if (tile_revive_for >= 0 && level.players[tile_revive_for].alive) {
                        ++revived_on_tile;
                    }
                    if (level.players[0].alive && level.players[1].alive) {
                        ++both_in_play;
                    }
                    broken = broken_rules(level, before, status);
                    if (!broken.empty()) {
                        broken = "frame " + std::to_string(frames) + " in " + file + ": " + broken;
                        break;
                    }
                }
            }
        }
        ++cycles;
        if (cycles == 1) {
            heap_after_first_cycle = heap_in_use();
        }
    }
    const size_t heap_at_end = heap_in_use();

    printf("soak: %d frames in %d cycles, both players in play in %d, %d revives on the tile\n",
           frames, cycles, both_in_play, revived_on_tile);
    printf("soak: heap in use after the first cycle %zu bytes, at the end %zu bytes\n",
           heap_after_first_cycle, heap_at_end);

    EXPECT_EQ(broken, "");
    EXPECT_EQ(frames, SOAK_FRAMES);
    EXPECT_GT(cycles, 2);
    EXPECT_GT(both_in_play, frames / 2);
    EXPECT_GT(revived_on_tile, 0);
    EXPECT_LE(heap_at_end, heap_after_first_cycle + HEAP_TOLERANCE);
}

}  // namespace
