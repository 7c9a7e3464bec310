#ifndef MEDIA_TGA_CHECK_H
#define MEDIA_TGA_CHECK_H

#include <cstddef>
#include <string>

// The largest width and height of an image the game loads.
const int TGA_MAX_SIDE = 4096;
// The most colour map entries Allegro's reader has room for.
const int TGA_MAX_COLOURS = 256;

// Checks the bytes of a whole TGA file before Allegro 4's reader sees them. The reader trusts the
// header: it copies a colour map of any length into a 256-entry buffer on its stack, allocates
// the bitmap from a size whose bytes may wrap 32 bits, and fills each row with run-length
// packets until the row is full, so a packet that runs past the row is written past it. What
// passes here is what the reader decodes completely from the file and within its bitmap: image
// types 1, 2, 3 (colour-mapped, true colour, grey) and their run-length forms 9, 10, 11, at the
// depths the reader takes for each; every side from 1 to TGA_MAX_SIDE; the image ID, the colour
// map and every pixel inside the file; each run-length packet ending inside its row; and every
// colour index inside the colour map. Bytes after the image are allowed, as the reader ignores
// them.
//
// Returns an empty string when the file passes, otherwise why it does not, in a few words.
std::string tga_fault(const unsigned char *data, size_t size);

// The pixels of the image, its width times its height, as the header of a file that passes the
// check says them: what the image holds once decoded, whatever the file's size.
size_t tga_pixels(const unsigned char *data, size_t size);

#endif
