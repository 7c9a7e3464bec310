/*
 * Starts the library and then a window, stopping at the first step that fails.
 */
#include "media/tool_graphics.h"

#include <allegro.h>

#include <cstdio>

bool start_tool_graphics(const char *program)
{
    if (allegro_init() != 0) {
        fprintf(stderr, "%s: cannot start Allegro (is an X display reachable?)\n", program);
        return false;
    }
    // The depth applies to the mode set next, so it comes first.
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fprintf(stderr, "%s: cannot set a 640 x 480 x 24 mode: %s\n", program, allegro_error);
        return false;
    }
    return true;
}
