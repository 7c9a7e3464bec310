/*
 * Copies the root window of the default X display into plain RGB pixels, using the image's own
 * channel masks so that different pixel layouts give the same format.
 */
#include "grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One colour channel of a pixel, scaled to 0..255 whatever the width of its mask.
uint32_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    // This ends only because a zero mask has returned above. For mask 0xF800 the shift is 11 and
    // max is 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long max = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool grab_screen(ScreenPixels *pixels)
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XImage *image = nullptr;
    // Zero means failure here; image then stays null and shares the exit below.
    if (XGetWindowAttributes(display, root, &attributes) != 0) {
        image =
            XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    }
    if (image == nullptr) {
        XCloseDisplay(display);
        return false;
    }
    pixels->w = image->width;
    pixels->h = image->height;
    // Widened before multiplying, so the product is not computed in int.
    pixels->rgb.resize(static_cast<size_t>(pixels->w) * pixels->h);
    for (int y = 0; y < pixels->h; ++y) {
        for (int x = 0; x < pixels->w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels->rgb[static_cast<size_t>(y) * pixels->w + x] =
                channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}
