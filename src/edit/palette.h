#ifndef EDIT_PALETTE_H
#define EDIT_PALETTE_H

#include <cstddef>

// The brushes of the editor: every tile and marker a level is made of, with the key that picks
// it and the name the editor shows.
struct Brush {
    char code;
    int scancode;  // an Allegro KEY_ scancode
    const char *name;
};

extern const Brush BRUSHES[];
extern const size_t BRUSH_COUNT;

// The brush of a code, or null when no brush paints it.
const Brush *find_brush(char code);
// The brush a key picks, or null.
const Brush *brush_for_key(int scancode);

#endif
