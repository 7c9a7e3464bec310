#ifndef MEDIA_IMG_STOR_H
#define MEDIA_IMG_STOR_H

#include <cstddef>
#include <vector>

struct BITMAP;
struct RLE_SPRITE;
struct SAMPLE;

// Owns every image and sample of a level and hands out indices for them. Tiles are copied
// opaquely; sprites are run-length encoded once at load time and drawn with their mask colour
// skipped. Each sequence counts its indices from 0 on its own.
//
// Each file is read once, from a regular file only, and its bytes are checked (tga_check.h,
// wav_check.h) before the library decodes those same bytes, so that a file from someone else can
// do no more than fail to load. Images are .tga files and sounds .wav files. A file that does not
// load is reported in one line on standard error, with the working directory it was looked for
// in, and still takes its place in its sequence, as an empty entry, so every later index stays
// where the level expects it; drawing or playing an empty entry, or an index the store never
// handed out, does nothing.
//
// The images of a store hold STORE_PIXEL_LIMIT pixels at most, together: an image that would
// take them past it is refused before it is decoded, as a file that fails its check is.
// The most pixels that the tiles and sprites of one store hold together: 4 Mi (a 2048 x 2048
// image, or many small ones), over 300 times the 13,027 of the game's own media, and some tens of
// megabytes once decoded. A check cannot refuse a run-length file of half a megabyte that decodes
// to 48 MB, but the limit can: fourteen of them took the game to a gigabyte.
const size_t STORE_PIXEL_LIMIT = size_t(4) << 20;

class ImageStore {
public:
    ImageStore() = default;
    ~ImageStore();
    ImageStore(const ImageStore &) = delete;
    ImageStore &operator=(const ImageStore &) = delete;

    // Each load appends one entry and returns its index.
    int get_tile(const char *path);
    int get_sprite(const char *path);
    int get_sound(const char *path);

    // Copies the whole tile with its top-left corner at (x, y).
    void draw_tile(int index, int x, int y, BITMAP *dest) const;
    // Draws the sprite centred on (x, y).
    void draw_sprite(int index, int x, int y, BITMAP *dest) const;
    // Plays the sample once at full volume, centred, at its own speed.
    void play_sound(int index) const;

    void clear_sprites();
    void clear_tiles();
    void clear_sounds();
    void clear_all();

    int sprite_count() const { return static_cast<int>(sprites.size()); }
    int tile_count() const { return static_cast<int>(tiles.size()); }
    int sound_count() const { return static_cast<int>(sounds.size()); }
    // The entry at an index, or null when its file did not load.
    const RLE_SPRITE *sprite(int index) const { return sprites[index]; }
    const BITMAP *tile(int index) const { return tiles[index]; }
    const SAMPLE *sound(int index) const { return sounds[index]; }
    // The pixels that the loaded tiles and sprites hold together.
    size_t image_pixels() const { return tile_pixels_ + sprite_pixels_; }

private:
    std::vector<RLE_SPRITE *> sprites;
    std::vector<BITMAP *> tiles;
    std::vector<SAMPLE *> sounds;
    size_t tile_pixels_ = 0;
    size_t sprite_pixels_ = 0;
};

#endif
