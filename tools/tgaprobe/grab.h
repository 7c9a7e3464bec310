#ifndef TOOLS_TGAPROBE_GRAB_H
#define TOOLS_TGAPROBE_GRAB_H

#include <cstdint>
#include <vector>

// What the X screen of $DISPLAY shows, as 0xRRGGBB pixels row by row from the top. Kept apart from
// the Allegro code: Xlib's and Allegro's headers do not mix.
struct ScreenPixels {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> rgb;
};

// False when no display can be opened or the screen cannot be read.
bool grab_screen(ScreenPixels *pixels);

#endif
