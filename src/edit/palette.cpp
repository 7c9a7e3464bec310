/*
 * Keeps the brush table and finds an entry by its code or its key, taking the first match in table
 * order.
 */
#include "edit/palette.h"

#include <allegro.h>

#include "world/mov_help.h"

// The order is also the panel's: entry i is drawn in box i, and brush_at turns a box number back
// into an index here.
const Brush BRUSHES[] = {
    {TILE_GROUND_TOP, KEY_T, "ground top"},
    {TILE_GROUND, KEY_L, "ground"},
    {TILE_WATER, KEY_W, "water"},
    {TILE_WATER_TOP, KEY_V, "water top"},
    {TILE_AIR, KEY_A, "air"},
    {TILE_EXIT, KEY_E, "exit"},
    {TILE_REVIVE, KEY_M, "revive"},
    {TILE_START, KEY_S, "start"},
    {IMG_BANANA, KEY_B, "banana"},
    {'1', KEY_1, "bouncer"},
    {'2', KEY_2, "ufo"},
    {'3', KEY_3, "plant"},
    {'4', KEY_4, "fish"},
};
const size_t BRUSH_COUNT = sizeof BRUSHES / sizeof BRUSHES[0];

const Brush *find_brush(char code)
{
    for (const Brush &brush : BRUSHES) {
        if (brush.code == code) {
            return &brush;
        }
    }
    return nullptr;
}

const Brush *brush_for_key(int scancode)
{
    for (const Brush &brush : BRUSHES) {
        if (brush.scancode == scancode) {
            return &brush;
        }
    }
    return nullptr;
}
