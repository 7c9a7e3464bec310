/*
 * Finds new presses by comparing two successive looks at the keys.
 */
#include "edit/fresh_key_press.h"

#include <allegro.h>

FreshKeyPress::FreshKeyPress(const volatile char *keys) : down_(KEY_MAX)
{
    for (int k = 0; k < KEY_MAX; ++k) {
        down_[k] = keys[k] != 0;
    }
}

bool FreshKeyPress::seen(const volatile char *keys)
{
    bool pressed = false;
    // The loop runs on after a hit, since each key's state must be stored.
    for (int k = 0; k < KEY_MAX; ++k) {
        const bool down = keys[k] != 0;
        pressed = pressed || (down && !down_[k]);
        down_[k] = down;
    }
    return pressed;
}
