#include "media/media_table.h"

#include <cstring>

namespace {

using media_table_detail::count_of;

// The sound codes are 1 to SND_COUNT in the order of the table, so load_media never writes
// past the level's sound_id.
constexpr bool sound_codes_run_from_one()
{
    int expected = 1;
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind == MediaKind::SOUND && file.code != expected++) {
            return false;
        }
    }
    return true;
}

constexpr bool load_order_is_sounds_tiles_sprites()
{
    for (std::size_t i = 1; i < MEDIA_TABLE.size(); ++i) {
        if (static_cast<int>(MEDIA_TABLE[i].kind) < static_cast<int>(MEDIA_TABLE[i - 1].kind)) {
            return false;
        }
    }
    return true;
}

// Tiles and sprites share the level's tile_image: no code may be given two images.
constexpr bool image_codes_are_distinct()
{
    for (std::size_t i = 0; i < MEDIA_TABLE.size(); ++i) {
        const MediaFile &a = MEDIA_TABLE[i];
        if (a.kind == MediaKind::SOUND) {
            continue;
        }
        if (a.code < 0 || a.code >= IMAGE_CODE_COUNT) {
            return false;
        }
        for (std::size_t j = i + 1; j < MEDIA_TABLE.size(); ++j) {
            if (MEDIA_TABLE[j].kind != MediaKind::SOUND && MEDIA_TABLE[j].code == a.code) {
                return false;
            }
        }
    }
    return true;
}

constexpr int distinct_files()
{
    int count = 0;
    for (std::size_t i = 0; i < MEDIA_TABLE.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) {
            seen = seen || same_file(MEDIA_TABLE[i], MEDIA_TABLE[j]);
        }
        count += !seen;
    }
    return count;
}

static_assert(sound_codes_run_from_one(), "sound codes must be 1, 2, 3 ... in table order");
static_assert(load_order_is_sounds_tiles_sprites(), "the table loads sounds, tiles, sprites");
static_assert(image_codes_are_distinct(), "a tile or sprite code has one image");

// The game's media set as designed: the six sound codes 1 to 6, eight tiles and seven sprites,
// 21 loads of 20 files (the air image is loaded twice). A new sound, tile or sprite changes
// these numbers on purpose, together with the documents that state them.
static_assert(SND_COUNT == 6, "six sounds, codes 1 to 6");
static_assert(count_of(MEDIA_TABLE, MediaKind::TILE) == 8, "eight tiles");
static_assert(count_of(MEDIA_TABLE, MediaKind::SPRITE) == 7, "seven sprites");
static_assert(MEDIA_TABLE.size() == 21 && distinct_files() == 20, "20 files, one loaded twice");

}  // namespace

const char *media_kind_name(MediaKind kind)
{
    switch (kind) {
    case MediaKind::SOUND:
        return "sound";
    case MediaKind::TILE:
        return "tile";
    case MediaKind::SPRITE:
        return "sprite";
    }
    return "?";
}

const MediaFile *find_media(MediaKind kind, int code)
{
    for (const MediaFile &file : MEDIA_TABLE) {
        if (file.kind == kind && file.code == code) {
            return &file;
        }
    }
    return nullptr;
}

const char *media_file_name(const MediaFile &file)
{
    const char *slash = strrchr(file.path, '/');
    return slash ? slash + 1 : file.path;
}
