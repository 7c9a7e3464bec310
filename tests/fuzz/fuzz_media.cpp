// Fuzzes the media checks with whole files, TGA and WAV alike: an input is the bytes of one file.
// Both checks look at every input. One that a check lets through is written to a file and loaded
// by the library's own loader, unchecked (load_bitmap, load_sample), and by the media store; both
// must load it, and alike. A check that lets through what the library mishandles shows up as a
// sanitizer report or a crash in the library; one that lets through what the library refuses, or
// a store that decodes the checked bytes differently from the library, aborts.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/img_stor.h"
#include "media/tga_check.h"
#include "media/wav_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

const char *IMAGE_PATH = "input.tga";
const char *SOUND_PATH = "input.wav";

[[noreturn]] void mismatch(const char *what)
{
    fprintf(stderr, "fuzz_media: %s\n", what);
    abort();
}

bool same_bitmaps(BITMAP *a, const BITMAP *stored)
{
    BITMAP *b = const_cast<BITMAP *>(stored);  // Allegro takes no const bitmaps
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b)) {
        return false;
    }
    const int depth = bitmap_color_depth(a);
    const size_t row_bytes = static_cast<size_t>(a->w) * ((depth + 7) / 8);
    for (int y = 0; y < a->h; ++y) {
        if (memcmp(a->line[y], b->line[y], row_bytes) != 0) {
            return false;
        }
    }
    return true;
}

bool same_samples(const SAMPLE *a, const SAMPLE *b)
{
    if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->len != b->len) {
        return false;
    }
    return memcmp(a->data, b->data, a->len * (a->bits / 8) * (a->stereo ? 2 : 1)) == 0;
}

void write_input(const char *path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path, "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        mismatch("cannot write the input file");
    }
}

void load_image(const uint8_t *data, size_t size)
{
    write_input(IMAGE_PATH, data, size);
    BITMAP *library = load_bitmap(IMAGE_PATH, nullptr);
    if (library == nullptr) {
        mismatch("the TGA check let through an image that the library does not load");
    }
    ImageStore store;
    store.get_tile(IMAGE_PATH);
    store.get_sprite(IMAGE_PATH);
    if (store.tile(0) == nullptr || !same_bitmaps(library, store.tile(0))) {
        mismatch("the store's tile differs from the library's image");
    }
    if (store.sprite(0) == nullptr || store.sprite(0)->w != library->w ||
        store.sprite(0)->h != library->h) {
        mismatch("the store's sprite differs from the library's image");
    }
    destroy_bitmap(library);
}

void load_sound(const uint8_t *data, size_t size)
{
    write_input(SOUND_PATH, data, size);
    SAMPLE *library = load_sample(SOUND_PATH);
    if (library == nullptr) {
        mismatch("the WAV check let through a sound that the library does not load");
    }
    ImageStore store;
    store.get_sound(SOUND_PATH);
    if (store.sound(0) == nullptr || !same_samples(library, store.sound(0))) {
        mismatch("the store's sample differs from the library's");
    }
    destroy_sample(library);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(fuzz::Media::NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::InWorkDir in_work_dir;
    if (tga_fault(data, size).empty()) {
        load_image(data, size);
    }
    if (wav_fault(data, size).empty()) {
        load_sound(data, size);
    }
    return 0;
}
