#ifndef TESTS_HOSTILE_HOSTILE_H
#define TESTS_HOSTILE_HOSTILE_H

#include <string>
#include <vector>

// Media files made to take the game over through Allegro's TGA and WAV readers, and files of
// every form the checks let through. The unit tests, the media fuzzer's seed corpus and the
// end-to-end tests all take theirs from here, so there are no binary copies to fall out of step.
namespace hostile {

struct MediaFile {
    std::string name;   // says what the file is, ends in .tga or .wav
    std::string bytes;  // the whole file
    // A hostile file: a few words of the reason its check gives. A good file: empty.
    std::string fault;
};

// Images the TGA check must refuse: colour maps longer than 256 entries (up to 65,535, filled
// with bytes from the file), sizes whose bytes wrap 32 bits, run-length packets that run past a
// row or past the image, files cut short in each of their parts, and every header field at and
// past the limits of what the reader decodes.
std::vector<MediaFile> hostile_images();

// Images of every type and depth that the reader decodes, at the limits the check allows; each
// must pass the check and load.
std::vector<MediaFile> good_images();

// Sounds the WAV check must refuse: chunk lengths past the end of the file or negative for the
// loader, two data chunks, data before the format, format fields outside what the loader and
// the mixer handle, and files cut short.
std::vector<MediaFile> hostile_sounds();

// Sounds of every format the loader reads, at the limits the check allows.
std::vector<MediaFile> good_sounds();

// All of the above.
std::vector<MediaFile> every_file();

// A run-length image of side x side pixels at 24 bits that passes the check, one run of 128
// pixels after another: at 4096 x 4096 a file of half a megabyte that decodes to 48 MB. What the
// check cannot refuse, the store's limit on the pixels of all its images together does.
MediaFile large_run_length_image(int side);

}  // namespace hostile

#endif
