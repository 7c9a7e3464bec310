#include "media/img_stor.h"

#include <allegro.h>
#include <errno.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "media/media_table.h"
#include "media/tga_check.h"
#include "media/wav_check.h"

namespace {

// A read-only Allegro file over bytes in memory. The loaders decode exactly the bytes that were
// read once and checked: a file changed on disk after its check changes nothing.
struct MemoryFile {
    const std::vector<unsigned char> *bytes;
    size_t at;
    size_t left() const { return bytes->size() - at; }
};

MemoryFile &memory(void *userdata)
{
    return *static_cast<MemoryFile *>(userdata);
}

int memory_close(void *)
{
    return 0;
}

int memory_getc(void *userdata)
{
    MemoryFile &file = memory(userdata);
    return file.left() > 0 ? (*file.bytes)[file.at++] : EOF;
}

// The loaders put back only the byte they read last, so stepping back is enough.
int memory_ungetc(int c, void *userdata)
{
    MemoryFile &file = memory(userdata);
    if (file.at == 0) {
        return EOF;
    }
    --file.at;
    return c;
}

long memory_fread(void *destination, long n, void *userdata)
{
    MemoryFile &file = memory(userdata);
    const size_t count = std::min(static_cast<size_t>(std::max(n, 0L)), file.left());
    if (count > 0) {
        memcpy(destination, file.bytes->data() + file.at, count);
        file.at += count;
    }
    return static_cast<long>(count);
}

int memory_putc(int, void *)
{
    return EOF;
}

long memory_fwrite(const void *, long, void *)
{
    return 0;
}

int memory_fseek(void *userdata, int offset)
{
    MemoryFile &file = memory(userdata);
    if (offset < 0 || static_cast<size_t>(offset) > file.left()) {
        return -1;
    }
    file.at += static_cast<size_t>(offset);
    return 0;
}

int memory_feof(void *userdata)
{
    return memory(userdata).left() == 0;
}

int memory_ferror(void *)
{
    return 0;
}

const PACKFILE_VTABLE MEMORY_VTABLE = {memory_close, memory_getc, memory_ungetc,
                                       memory_fread, memory_putc, memory_fwrite,
                                       memory_fseek, memory_feof, memory_ferror};

BITMAP *decode_tga(PACKFILE *file)
{
    return load_tga_pf(file, nullptr);
}

SAMPLE *decode_wav(PACKFILE *file)
{
    return load_wav_pf(file);
}

// A format of media file: the file name ending that the library's loaders would read it by, what
// it is called in a report, the check its bytes must pass, the decoder of its bytes, and, for
// images, the pixels that its bytes decode to.
template <typename T>
struct MediaFormat {
    const char *extension;
    const char *name;
    std::string (*fault)(const unsigned char *, size_t);
    T *(*decode)(PACKFILE *);
    size_t (*pixels)(const unsigned char *, size_t);
};

const MediaFormat<BITMAP> IMAGE = {".tga", "TGA image", tga_fault, decode_tga, tga_pixels};
const MediaFormat<SAMPLE> SOUND = {".wav", "WAV sound", wav_fault, decode_wav, nullptr};

bool has_extension(const char *path, const char *extension)
{
    const size_t length = strlen(path);
    const size_t ending = strlen(extension);
    return length >= ending && strcasecmp(path + length - ending, extension) == 0;
}

// Reads the file once, checks its bytes and decodes them; null, reported, when any step fails.
// An image is decoded only when its pixels fit in the room left for them (pixel_room); pixels
// says how many it holds.
template <typename T>
T *load_checked(const char *path, const MediaFormat<T> &kind, size_t pixel_room, size_t &pixels)
{
    std::string why;
    std::vector<unsigned char> bytes;
    if (!has_extension(path, kind.extension)) {
        why = std::string("not a ") + kind.extension + " file";
    } else {
        why = read_regular_file(path, MAX_MEDIA_BYTES, bytes);
    }
    if (why.empty()) {
        const std::string fault = kind.fault(bytes.data(), bytes.size());
        if (!fault.empty()) {
            why = std::string("not a ") + kind.name + " the game can load (" + fault + ")";
        }
    }
    pixels = 0;
    if (why.empty() && kind.pixels != nullptr) {
        pixels = kind.pixels(bytes.data(), bytes.size());
        if (pixels > pixel_room) {
            why = "its " + std::to_string(pixels) + " pixels would take the images past " +
                  std::to_string(STORE_PIXEL_LIMIT) + " pixels in all";
        }
    }
    T *loaded = nullptr;
    if (why.empty()) {
        MemoryFile memory_file = {&bytes, 0};
        if (PACKFILE *file = pack_fopen_vtable(&MEMORY_VTABLE, &memory_file)) {
            loaded = kind.decode(file);
            pack_fclose(file);
        }
        if (loaded == nullptr) {
            why = "the library could not decode it";
        }
    }
    if (!why.empty()) {
        report_unloaded(path, why);
    }
    return loaded;
}

}  // namespace

ImageStore::~ImageStore()
{
    clear_all();
}

int ImageStore::get_tile(const char *path)
{
    size_t pixels = 0;
    BITMAP *tile = load_checked(path, IMAGE, STORE_PIXEL_LIMIT - image_pixels(), pixels);
    if (tile != nullptr) {
        tile_pixels_ += pixels;
    }
    tiles.push_back(tile);
    return tile_count() - 1;
}

int ImageStore::get_sprite(const char *path)
{
    RLE_SPRITE *sprite = nullptr;
    size_t pixels = 0;
    if (BITMAP *bitmap = load_checked(path, IMAGE, STORE_PIXEL_LIMIT - image_pixels(), pixels)) {
        sprite = get_rle_sprite(bitmap);
        destroy_bitmap(bitmap);
        if (sprite == nullptr) {
            report_unloaded(path, "it could not be made into a sprite");
        } else {
            sprite_pixels_ += pixels;
        }
    }
    sprites.push_back(sprite);
    return sprite_count() - 1;
}

int ImageStore::get_sound(const char *path)
{
    size_t no_pixels = 0;
    sounds.push_back(load_checked(path, SOUND, 0, no_pixels));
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
    sprite_pixels_ = 0;
}

void ImageStore::clear_tiles()
{
    destroy_all(tiles, destroy_bitmap);
    tile_pixels_ = 0;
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
