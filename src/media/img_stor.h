#ifndef MEDIA_IMG_STOR_H
#define MEDIA_IMG_STOR_H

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

private:
    std::vector<RLE_SPRITE *> sprites;
    std::vector<BITMAP *> tiles;
    std::vector<SAMPLE *> sounds;
};

#endif
