#ifndef CORE_ENEMY_MARKERS_H
#define CORE_ENEMY_MARKERS_H

#include <cstddef>
#include <iterator>

// The plain facts of each enemy kind: the marker that places it in a level file (also the code
// of its sprite) and its sprite's file. The media table reads them without knowing the enemies'
// classes; actors/enemy_kinds builds the kinds' registry on them, in the same order.
struct EnemyMarker {
    char marker;
    const char *sprite_file;
};

inline constexpr EnemyMarker BOUNCER_MARKER = {'1', "media/bouncer.tga"};
inline constexpr EnemyMarker UFO_MARKER = {'2', "media/ufo.tga"};
inline constexpr EnemyMarker PLANT_MARKER = {'3', "media/plant.tga"};
inline constexpr EnemyMarker FISH_MARKER = {'4', "media/fish.tga"};

// Every kind, in the order their sprites load (after the game's other media).
inline constexpr EnemyMarker ENEMY_MARKERS[] = {BOUNCER_MARKER, UFO_MARKER, PLANT_MARKER,
                                                FISH_MARKER};
inline constexpr std::size_t ENEMY_KIND_COUNT = std::size(ENEMY_MARKERS);

#endif
