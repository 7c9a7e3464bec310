/*
 * Turns the held keys into one input mask per player and hands Escape back to the caller
 * separately.
 */
#include "app/key_bindings.h"

#include "app/helper.h"

bool sample_keys(int inputs[2])
{
    inputs[0] = 0;
    inputs[1] = 0;
    const bool escape = key[KEY_ESC];
    if (key[KEY_F10]) {
        take_screenshot();
    }
    for (const KeyBinding &binding : KEY_BINDINGS) {
        if (key[binding.scancode]) {
            inputs[binding.player] |= binding.input;
        }
    }
    return escape;
}
