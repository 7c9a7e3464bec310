#ifndef TOOLS_MKMEDIA_MEDIA_OUT_H
#define TOOLS_MKMEDIA_MEDIA_OUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "pixel_art.h"

// Writing the game's media files through Allegro, and reading them back to prove them. All of
// these need Allegro started in a 24-bit graphics mode, because the layout of 24-bit pixels
// follows the mode.

// Writes the image as a 24-bit TGA with Allegro's own writer. False with a message on failure.
bool write_tga(const PixelArt &art, const std::string &path, std::string &error);

// Loads a TGA with Allegro and compares it with the art it was made from, pixel by pixel.
bool verify_tga(const PixelArt &art, const std::string &path, std::string &error);

// Loads a WAV written by write_wav (media/wav_file.h) with Allegro's load_sample and checks its
// format and length.
bool verify_wav(const std::vector<int16_t> &samples, int rate, const std::string &path,
                std::string &error);

#endif
