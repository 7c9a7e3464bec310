#ifndef TOOLS_PLAYGIF_GIF_MOVIE_H
#define TOOLS_PLAYGIF_GIF_MOVIE_H

#include <cstdint>
#include <string>
#include <vector>

#include "files/atomic_file.h"

struct GifFileType;

// Pixels as 0xRRGGBB, row by row from the top.
typedef std::vector<uint32_t> RgbPixels;

// An animated GIF, looping for ever, whose frames share one palette of at most 255 colours and
// are shown for the same time each. Index 0 of the palette is transparent: every frame after the
// first covers only the rectangle in which the picture changed, and the pixels in it that stayed
// the same are left transparent, so that little but the changes is stored. The file is written
// beside its path and renamed over it on close, so a failed run leaves no half file.
class GifMovie {
public:
    GifMovie() = default;
    ~GifMovie();
    GifMovie(const GifMovie &) = delete;
    GifMovie &operator=(const GifMovie &) = delete;

    // colours: every colour the frames use; delay_cs: how long each frame shows, in 1/100 s.
    bool open(const std::string &path, int width, int height, const std::vector<uint32_t> &colours,
              int delay_cs, std::string &error);
    bool add_frame(const RgbPixels &pixels, std::string &error);
    bool close(std::string &error);

private:
    bool write_frame(int left, int top, int right, int bottom, const RgbPixels &pixels,
                     bool only_changes, std::string &error);
    GifFileType *gif_ = nullptr;
    std::string path_;
    PendingFile file_;
    int width_ = 0, height_ = 0, delay_cs_ = 0;
    std::vector<uint32_t> colours_;  // sorted; colour i has index i + 1
    RgbPixels previous_;
};

#endif
