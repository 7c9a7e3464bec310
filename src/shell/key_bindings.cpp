/*
 * Reads Allegro's table of held keys into the two players' input words.
 */
#include "shell/key_bindings.h"

#include "shell/screenshot.h"

bool sample_keys(int inputs[2])
{
    // The loop only adds bits, so old ones are cleared first.
    inputs[0] = 0;
    inputs[1] = 0;
    const bool escape = key[KEY_ESC];
    if (key[KEY_F10]) {
        save_screenshot();
    }
    for (const KeyBinding &binding : KEY_BINDINGS) {
        if (key[binding.scancode]) {
            inputs[binding.player] |= binding.input;
        }
    }
    return escape;
}
