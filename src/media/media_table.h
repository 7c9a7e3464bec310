#ifndef MEDIA_MEDIA_TABLE_H
#define MEDIA_MEDIA_TABLE_H

#include <array>
#include <cstddef>
#include <iterator>

#include "core/enemy_markers.h"
#include "core/sounds.h"
#include "core/tiles.h"

// The game's media: every file a Level loads, what it is loaded as, the code it serves and the
// order of the loads. The level, the tools, the tests and the benchmarks all read this table;
// tools/medialist prints it for scripts.

// No media file of the game comes near this size: the store refuses a larger one before it reads
// it, and so do the checks of a campaign's files.
inline constexpr size_t MAX_MEDIA_BYTES = 128u << 20;

// Which sequence of the media store a file goes into, and so which table of the level records
// its index: sound_id for a sound, tile_image for a tile or a sprite.
enum class MediaKind { SOUND, TILE, SPRITE };

struct MediaFile {
    MediaKind kind;
    int code;          // the sound code, or the character of the tile or sprite code
    const char *path;  // relative to the working directory, as the game opens it
};

// Every file but the enemies' sprites, in load order: sounds, then tiles, then sprites. The
// store counts each sequence from 0, so the indices the level records follow from this order.
inline constexpr MediaFile GAME_MEDIA[] = {
    {MediaKind::SOUND, SND_BANANA, "media/banana.wav"},
    {MediaKind::SOUND, SND_SPLASH, "media/splash.wav"},
    {MediaKind::SOUND, SND_DEATH, "media/death.wav"},
    {MediaKind::SOUND, SND_PICKUP, "media/banana_p.wav"},
    {MediaKind::SOUND, SND_JUMP, "media/jump.wav"},
    {MediaKind::SOUND, SND_HIGHSCORE, "media/h_score.wav"},
    {MediaKind::TILE, TILE_GROUND, "media/ground.tga"},
    {MediaKind::TILE, TILE_GROUND_TOP, "media/grnd_top.tga"},
    {MediaKind::TILE, TILE_AIR, "media/air.tga"},
    {MediaKind::TILE, TILE_WATER, "media/water.tga"},
    {MediaKind::TILE, TILE_WATER_TOP, "media/wtr_top.tga"},
    // The start marker has an image entry of its own: the air image, loaded a second time.
    {MediaKind::TILE, TILE_START, "media/air.tga"},
    {MediaKind::TILE, TILE_EXIT, "media/end.tga"},
    {MediaKind::TILE, TILE_REVIVE, "media/vorlain.tga"},
    {MediaKind::SPRITE, IMG_PLAYER, "media/player.tga"},
    {MediaKind::SPRITE, IMG_BANANA, "media/banana.tga"},
    {MediaKind::SPRITE, IMG_THROWN_BANANA, "media/ban_grnd.tga"},
};

namespace media_table_detail {

constexpr std::size_t LOAD_COUNT = std::size(GAME_MEDIA) + ENEMY_KIND_COUNT;

// The game's own lines, then a sprite for each enemy kind in the order of ENEMY_MARKERS.
constexpr std::array<MediaFile, LOAD_COUNT> with_enemy_sprites()
{
    std::array<MediaFile, LOAD_COUNT> table{};
    std::size_t n = 0;
    for (const MediaFile &file : GAME_MEDIA) {
        table[n++] = file;
    }
    for (const EnemyMarker &kind : ENEMY_MARKERS) {
        table[n++] = {MediaKind::SPRITE, kind.marker, kind.sprite_file};
    }
    return table;
}

constexpr int count_of(const std::array<MediaFile, LOAD_COUNT> &table, MediaKind kind)
{
    int count = 0;
    for (const MediaFile &file : table) {
        count += file.kind == kind;
    }
    return count;
}

}  // namespace media_table_detail

// Every load a Level makes, in order.
inline constexpr std::array<MediaFile, media_table_detail::LOAD_COUNT> MEDIA_TABLE =
    media_table_detail::with_enemy_sprites();

// The sound codes run from 1 to SND_COUNT, one file each; the level's sound_id has an entry for
// each code and an unused entry 0.
inline constexpr int SND_COUNT = media_table_detail::count_of(MEDIA_TABLE, MediaKind::SOUND);
inline constexpr int SOUND_ID_SIZE = SND_COUNT + 1;

// A tile or sprite code is a character: the level's tile_image has an entry for each value.
inline constexpr int IMAGE_CODE_COUNT = 256;

// Whether two loads are of one file (the air image is loaded for 'A' and for 'S').
constexpr bool same_file(const MediaFile &a, const MediaFile &b)
{
    const char *p = a.path;
    const char *q = b.path;
    while (*p != '\0' && *p == *q) {
        ++p;
        ++q;
    }
    return *p == *q;
}

// How a kind is named where the table is printed: "sound", "tile" or "sprite".
const char *media_kind_name(MediaKind kind);

// The first load of this kind and code, or null when the table has none.
const MediaFile *find_media(MediaKind kind, int code);

// The file's name without its directory: "banana.wav" for "media/banana.wav".
const char *media_file_name(const MediaFile &file);

#endif
