/*
 * Replays recorded inputs on a level and passes each drawn picture to a callback, going from step
 * to bitmap to 0xRRGGBB pixels. One bitmap serves all frames, while each callback gets its own
 * pixel vector.
 */
#include "play_frames.h"

#include <allegro.h>

#include <memory>

#include "world/frame_step.h"
#include "world/level.h"

namespace {

const int WIDTH = 640;
const int HEIGHT = 480;

struct BitmapDeleter {
    void operator()(BITMAP *bitmap) const { destroy_bitmap(bitmap); }
};

RgbPixels pixels_of(BITMAP *bitmap)
{
    RgbPixels pixels(WIDTH * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const int c = getpixel(bitmap, x, y);
            // The 24-bit getters match the depth the bitmap is created with, whatever order its
            // bytes have.
            pixels[y * WIDTH + x] = (getr24(c) << 16) | (getg24(c) << 8) | getb24(c);
        }
    }
    return pixels;
}

}  // namespace

bool play_frames(const std::string &level_file, const std::vector<recording::Frame> &frames,
                 int max_frames, const std::function<void(const RgbPixels &)> &on_frame,
                 std::string &error)
{
    std::unique_ptr<BITMAP, BitmapDeleter> buffer(create_bitmap_ex(24, WIDTH, HEIGHT));
    if (!buffer) {
        error = "cannot create a 640 x 480 bitmap";
        return false;
    }
    // Every film plays on a clock of its own from tick 0, so that its frames are the same.
    int film_clock = 0;
    // The braces matter: with round brackets this line would declare a function.
    Level level{Clock(film_clock)};
    level.load_level(level_file.c_str());
    for (int i = 0; i < max_frames && i < static_cast<int>(frames.size()); ++i) {
        int inputs[2] = {frames[i].first, frames[i].second};
        const int status = step_frame(level, inputs, film_clock);
        level.draw(buffer.get());
        on_frame(pixels_of(buffer.get()));
        // Tested after drawing, so the frame that ends the level is still delivered.
        if (status != PLAY_ON) {
            break;
        }
    }
    return true;
}
