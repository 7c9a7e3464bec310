// Fuzzes everything a hand-edited level can reach: loading, drawing and some frames of play.
//
// An input is a level file, a 0xFF byte, its companion file, another 0xFF byte, then the keys:
// one byte a frame, the low four bits for player 0 and the high four for player 1 (left, right,
// jump, fire from the lowest bit up), used again from the start when there are fewer bytes than
// frames. Without a 0xFF byte the whole input is the level file and there is no companion file;
// without a second one nobody presses anything.
//
// Each input gets a Level of its own, built over small test media, as a new game would, and is
// drawn into a 640 x 480 x 24 memory bitmap after loading and now and then during play. A
// completed level is loaded again, as the game loop loads the next file into the same Level.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/ticks.h"
#include "tests/fuzz/fuzz_start.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

const int FRAMES = 50;
// Drawing costs more than all the rest of a run; every tenth frame, and every frame that ends a
// level or the game, is enough to follow the view as things move.
const int DRAW_EVERY = 10;
const unsigned char SEPARATOR = 0xFF;
const char *LEVEL_PATH = "media/fuzz.lvl";
const char *COMPANION_PATH = "media/fuzz.inf";

BITMAP *buffer = nullptr;

int input_word(unsigned bits)
{
    int word = 0;
    if (bits & 1) {
        word |= INPUT_LEFT;
    }
    if (bits & 2) {
        word |= INPUT_RIGHT;
    }
    if (bits & 4) {
        word |= INPUT_JUMP;
    }
    if (bits & 8) {
        word |= INPUT_FIRE;
    }
    return word;
}

void destroy_buffer()
{
    destroy_bitmap(buffer);
    buffer = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(fuzz::Media::TEST);
    buffer = create_bitmap_ex(24, 640, 480);
    atexit(destroy_buffer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::InWorkDir in_work_dir;
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t level_end = input.find(static_cast<char>(SEPARATOR));
    test::write_file(LEVEL_PATH, input.substr(0, level_end));
    std::string keys;
    if (level_end == std::string::npos) {
        std::remove(COMPANION_PATH);
    } else {
        const size_t markers_end = input.find(static_cast<char>(SEPARATOR), level_end + 1);
        test::write_file(COMPANION_PATH, input.substr(level_end + 1, markers_end - level_end - 1));
        if (markers_end != std::string::npos) {
            keys = input.substr(markers_end + 1);
        }
    }

    // Every input is a run of its own, so the clock starts again.
    ticks = 0;
    auto level = std::make_unique<Level>();
    level->load_level(LEVEL_PATH);
    level->draw(buffer);
    for (int frame = 0; frame < FRAMES; ++frame) {
        const unsigned bits =
            keys.empty() ? 0 : static_cast<unsigned char>(keys[frame % keys.size()]);
        const int status = test::run_frame(*level, input_word(bits & 0xF), input_word(bits >> 4));
        if (frame % DRAW_EVERY == DRAW_EVERY - 1 || status != PLAY_ON) {
            level->draw(buffer);
        }
        if (status == GAME_OVER) {
            break;
        }
        if (status == LEVEL_COMPLETE) {
            level->load_level(LEVEL_PATH);
        }
    }
    level.reset();
    return 0;
}
