/*
 * Composes the game's icon at three sizes from four loaded images and saves each size as a TGA.
 * The two smaller pictures are painted on fresh 24-bit bitmaps, and the largest is made from the
 * middle one, so that one has to exist first. Saving starts once all three pictures are ready. The
 * bitmaps are held by owning pointers, so each early return releases whatever was loaded or
 * created up to then.
 */
#include "icon.h"

#include <allegro.h>

#include <memory>

namespace {

// Allegro bitmaps must go back through destroy_bitmap, not delete. unique_ptr skips the deleter
// when it holds null, so a failed load or create needs no extra handling.
struct BitmapDeleter {
    void operator()(BITMAP *bitmap) const { destroy_bitmap(bitmap); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

struct Images {
    Bitmap air, grass, player, banana;
};

bool load(const std::string &media_dir, const char *file, Bitmap &into, std::string &error)
{
    const std::string path = media_dir + "/" + file;
    into.reset(load_bitmap(path.c_str(), nullptr));
    if (!into) {
        error = "cannot load " + path;
        return false;
    }
    return true;
}

// Sprites are drawn centred on a point, as the game draws them; pink pixels stay undrawn.
void put_sprite(BITMAP *sprite, int x, int y, BITMAP *onto)
{
    // The halves are whole numbers: a sprite 25 pixels wide at x = 16 starts at 16 - 12 = 4 and
    // ends at 28, with its middle pixel on 16.
    draw_sprite(onto, sprite, x - sprite->w / 2, y - sprite->h / 2);
}

Bitmap small_icon(const Images &images)
{
    Bitmap icon(create_bitmap_ex(24, 32, 32));
    if (icon) {
        blit(images.air.get(), icon.get(), 0, 0, 0, 0, 32, 32);
        put_sprite(images.player.get(), 16, 16, icon.get());
    }
    return icon;
}

// Two cells of sky over two of grass; the player stands on the grass beside a banana.
Bitmap scene_icon(const Images &images)
{
    Bitmap icon(create_bitmap_ex(24, 64, 64));
    if (icon) {
        // x takes the values 0 and 32, so the four blits cover all 64 x 64 pixels. They must,
        // because a new Allegro bitmap is not cleared.
        for (int x = 0; x < 64; x += 32) {
            blit(images.air.get(), icon.get(), 0, 0, x, 0, 32, 32);
            blit(images.grass.get(), icon.get(), 0, 0, x, 32, 32, 32);
        }
        // A player 32 pixels high centred on y = 16 covers rows 0 to 31 and so ends where the
        // grass begins.
        put_sprite(images.player.get(), 20, 16, icon.get());
        put_sprite(images.banana.get(), 46, 22, icon.get());
    }
    return icon;
}

Bitmap doubled(BITMAP *source)
{
    Bitmap icon(create_bitmap_ex(24, source->w * 2, source->h * 2));
    if (icon) {
        stretch_blit(source, icon.get(), 0, 0, source->w, source->h, 0, 0, icon->w, icon->h);
    }
    return icon;
}

bool save(BITMAP *icon, const std::string &out_dir, std::string &error)
{
    const std::string path = out_dir + "/peelrun-" + std::to_string(icon->w) + ".tga";
    PALETTE palette;
    get_palette(palette);
    if (save_bitmap(path.c_str(), icon, palette) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool write_icons(const std::string &media_dir, const std::string &out_dir, std::string &error)
{
    Images images;
    if (!load(media_dir, "air.tga", images.air, error) ||
        !load(media_dir, "grnd_top.tga", images.grass, error) ||
        !load(media_dir, "player.tga", images.player, error) ||
        !load(media_dir, "banana.tga", images.banana, error)) {
        return false;
    }
    const Bitmap small = small_icon(images);
    const Bitmap scene = scene_icon(images);
    // doubled reads the size of its source, so it may run only when the scene exists; an empty
    // result is caught by the test below.
    const Bitmap large = scene ? doubled(scene.get()) : Bitmap();
    if (!small || !scene || !large) {
        error = "cannot create the icon bitmaps";
        return false;
    }
    return save(small.get(), out_dir, error) && save(scene.get(), out_dir, error) &&
           save(large.get(), out_dir, error);
}
