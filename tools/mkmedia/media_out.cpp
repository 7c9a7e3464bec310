/*
 * Turns parsed art into TGA files and checks finished TGA and WAV files by loading them again
 * through Allegro. A writer runs first and its verifier then reads the same path, so the
 * comparison is with what reached the disk. Each function frees the Allegro object it created
 * before it returns.
 */
#include "media_out.h"

#include <allegro.h>

bool write_tga(const PixelArt &art, const std::string &path, std::string &error)
{
    BITMAP *bitmap = create_bitmap_ex(24, art.width, art.height);
    if (!bitmap) {
        error = "cannot create a bitmap";
        return false;
    }
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const Rgb c = art.at(x, y);
            // The colour is packed for the bitmap's own depth, not for the current one.
            putpixel(bitmap, x, y, makecol_depth(24, c.r, c.g, c.b));
        }
    }
    PALETTE palette;
    get_palette(palette);
    const bool saved = save_bitmap(path.c_str(), bitmap, palette) == 0;
    // Freed before the result is looked at, so both outcomes release it.
    destroy_bitmap(bitmap);
    if (!saved) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool verify_tga(const PixelArt &art, const std::string &path, std::string &error)
{
    BITMAP *bitmap = load_bitmap(path.c_str(), nullptr);
    if (!bitmap) {
        error = "cannot load " + path + " back";
        return false;
    }
    bool same = bitmap->w == art.width && bitmap->h == art.height;
    if (!same) {
        error = path + " loads back at another size";
    }
    // The loader may convert an image to another depth, so the channels are unpacked by the depth
    // the bitmap really has.
    const int depth = bitmap_color_depth(bitmap);
    for (int y = 0; same && y < art.height; ++y) {
        for (int x = 0; same && x < art.width; ++x) {
            const int c = getpixel(bitmap, x, y);
            const Rgb got = {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
            // The first difference clears same, which ends both loops, so the message names the
            // topmost, leftmost wrong pixel.
            if (got != art.at(x, y)) {
                error = path + " loads back with another colour at " + std::to_string(x) + ", " +
                        std::to_string(y);
                same = false;
            }
        }
    }
    destroy_bitmap(bitmap);
    return same;
}

bool verify_wav(const std::vector<int16_t> &samples, int rate, const std::string &path,
                std::string &error)
{
    SAMPLE *sample = load_sample(path.c_str());
    if (!sample) {
        error = "Allegro cannot load " + path;
        return false;
    }
    // Only the format and the number of samples are compared, not their values. For mono sound,
    // len counts samples and not bytes, so it matches the vector's size directly.
    const bool same = sample->bits == 16 && sample->stereo == 0 && sample->freq == rate &&
                      sample->len == samples.size();
    destroy_sample(sample);
    if (!same) {
        error = path + " loads back with another format or length";
    }
    return same;
}
