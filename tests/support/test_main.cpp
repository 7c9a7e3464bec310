// Shared main of the unit tests: Allegro needs a display even for memory bitmaps, and the pixel
// layout of 24-bit bitmaps follows the graphics mode, so a 640 x 480 x 24 window is opened before
// any test loads or draws anything. The timer callback is not installed: tests write ticks
// themselves.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (allegro_init() != 0) {
        fprintf(stderr, "allegro_init failed: is an X display reachable?\n");
        return 1;
    }
    install_timer();
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fprintf(stderr, "set_gfx_mode failed: %s\n", allegro_error);
        return 1;
    }
    install_keyboard();
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    return RUN_ALL_TESTS();
}
