#include "media/img_stor.h"

#include <allegro.h>

ImageStore::~ImageStore()
{
    clear_all();
}

int ImageStore::get_tile(const char *path)
{
    tiles.push_back(load_bitmap(path, nullptr));
    return tile_count() - 1;
}

int ImageStore::get_sprite(const char *path)
{
    RLE_SPRITE *sprite = nullptr;
    if (BITMAP *bitmap = load_bitmap(path, nullptr)) {
        sprite = get_rle_sprite(bitmap);
        destroy_bitmap(bitmap);
    }
    sprites.push_back(sprite);
    return sprite_count() - 1;
}

int ImageStore::get_sound(const char *path)
{
    sounds.push_back(load_sample(path));
    return sound_count() - 1;
}

namespace {
// The entry at an index, or null for an empty entry or an index the store never handed out.
template <typename T>
T *entry(const std::vector<T *> &sequence, int index)
{
    return index >= 0 && static_cast<size_t>(index) < sequence.size() ? sequence[index] : nullptr;
}

// Destroys every entry from index 0 upward, skipping empty ones, and empties the sequence.
template <typename T>
void destroy_all(std::vector<T *> &sequence, void (*destroy)(T *))
{
    for (T *item : sequence) {
        if (item != nullptr) {
            destroy(item);
        }
    }
    sequence.clear();
}
}  // namespace

void ImageStore::draw_tile(int index, int x, int y, BITMAP *dest) const
{
    if (BITMAP *tile = entry(tiles, index)) {
        blit(tile, dest, 0, 0, x, y, tile->w, tile->h);
    }
}

void ImageStore::draw_sprite(int index, int x, int y, BITMAP *dest) const
{
    if (RLE_SPRITE *sprite = entry(sprites, index)) {
        draw_rle_sprite(dest, sprite, x - sprite->w / 2, y - sprite->h / 2);
    }
}

void ImageStore::play_sound(int index) const
{
    if (SAMPLE *sample = entry(sounds, index)) {
        play_sample(sample, 255, 128, 1000, 0);
    }
}

void ImageStore::clear_sprites()
{
    destroy_all(sprites, destroy_rle_sprite);
}

void ImageStore::clear_tiles()
{
    destroy_all(tiles, destroy_bitmap);
}

void ImageStore::clear_sounds()
{
    destroy_all(sounds, destroy_sample);
}

void ImageStore::clear_all()
{
    clear_sprites();
    clear_tiles();
    clear_sounds();
}
