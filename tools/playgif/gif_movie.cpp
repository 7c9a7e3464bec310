/*
 * Writes an animated GIF through giflib, one row of palette indices at a time. open() fixes the
 * palette and writes the header, add_frame() finds what changed since the frame before and hands
 * that rectangle to write_frame(), and close() ends the file and moves it into place. They must
 * run in that order, since they share the giflib handle, the sorted palette and a copy of the last
 * frame.
 */
#include "gif_movie.h"

#include <gif_lib.h>

#include <algorithm>

namespace {

// This slot is kept out of the colours' reach, so the real ones start at index 1.
const int TRANSPARENT_INDEX = 0;

std::string gif_error(const std::string &what, int code)
{
    // giflib returns null for a code it does not know.
    const char *text = GifErrorString(code);
    return what + ": " + (text ? text : "unknown giflib error");
}

// The NETSCAPE2.0 application block that makes viewers play the frames in a loop for ever.
bool put_loop_forever(GifFileType *gif)
{
    static const char NAME[] = "NETSCAPE2.0";
    // Sub-block number 1, then the repeat count as two bytes, low byte first; 0 means without end.
    static const GifByteType LOOP[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, NAME) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, LOOP) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

// An unfinished movie's temporary file goes with file_.
GifMovie::~GifMovie()
{
    // Still set only when close() has not run, so the handle is closed once.
    if (gif_) {
        int code = 0;
        EGifCloseFile(gif_, &code);
    }
}

bool GifMovie::open(const std::string &path, int width, int height,
                    const std::vector<uint32_t> &colours, int delay_cs, std::string &error)
{
    colours_ = colours;
    // write_frame() finds colours by binary search, which needs this order; duplicates would waste
    // palette slots.
    std::sort(colours_.begin(), colours_.end());
    colours_.erase(std::unique(colours_.begin(), colours_.end()), colours_.end());
    if (colours_.size() > 255) {
        error = "the frames use " + std::to_string(colours_.size()) + " colours, more than 255";
        return false;
    }
    // The table size must be a power of two with room for the transparent slot: 3 colours need 4
    // entries, so 2 bits; 4 colours need 5, so 3 bits, and the spare entries stay black.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(colours_.size()) + 1) {
        ++bits;
    }
    std::vector<GifColorType> map(1 << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours_.size(); ++i) {
        map[i + 1] = {static_cast<GifByteType>(colours_[i] >> 16),
                      static_cast<GifByteType>(colours_[i] >> 8),
                      static_cast<GifByteType>(colours_[i])};
    }
    width_ = width;
    height_ = height;
    delay_cs_ = delay_cs;
    path_ = path;
    if (!file_.create(path, error)) {
        error = "cannot write " + error;
        return false;
    }
    int code = 0;
    // The false lets giflib open a name that already exists.
    gif_ = EGifOpenFileName(file_.temporary().c_str(), false, &code);
    if (!gif_) {
        error = gif_error("cannot write " + path_, code);
        return false;
    }
    // Extension blocks belong to GIF89a, and the version is written along with the screen
    // descriptor, so it is chosen before that.
    EGifSetGifVersion(gif_, true);
    ColorMapObject *colour_map = GifMakeMapObject(1 << bits, map.data());
    const bool started =
        colour_map && EGifPutScreenDesc(gif_, width, height, bits, 0, colour_map) == GIF_OK;
    GifFreeMapObject(colour_map);
    if (!started || !put_loop_forever(gif_)) {
        error = gif_error("cannot write " + path_, gif_->Error);
        return false;
    }
    return true;
}

bool GifMovie::add_frame(const RgbPixels &pixels, std::string &error)
{
    if (static_cast<int>(pixels.size()) != width_ * height_) {
        error = "a frame of the wrong size";
        return false;
    }
    // With nothing to compare against, the first frame is written whole and opaque.
    if (previous_.empty()) {
        previous_ = pixels;
        return write_frame(0, 0, width_, height_, pixels, false, error);
    }
    // The rectangle that holds every changed pixel; a frame without change is one transparent
    // pixel, which still takes its time on screen.
    int left = width_, top = height_, right = 0, bottom = 0;
    // The right and bottom edges are exclusive: changes at x = 3 and x = 7 give left 3 and right
    // 8, a width of 5. Without a change left stays above right, which the test below relies on.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixels[y * width_ + x] != previous_[y * width_ + x]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (left >= right) {
        left = top = 0;
        right = bottom = 1;
    }
    const bool written = write_frame(left, top, right, bottom, pixels, true, error);
    // This must follow write_frame(), which still compares with the old picture; done earlier,
    // every pixel would come out transparent.
    previous_ = pixels;
    return written;
}

// With only_changes, the pixels that equal the previous frame's are written transparent.
bool GifMovie::write_frame(int left, int top, int right, int bottom, const RgbPixels &pixels,
                           bool only_changes, std::string &error)
{
    GraphicsControlBlock control = {};
    // The earlier picture stays on screen, which is what the transparent pixels let through.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_cs_;
    control.TransparentColor = TRANSPARENT_INDEX;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, left, top, right - left, bottom - top, false, nullptr) != GIF_OK) {
        error = gif_error("cannot write " + path_, gif_->Error);
        return false;
    }
    std::vector<GifPixelType> line(right - left);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint32_t colour = pixels[y * width_ + x];
            if (only_changes && colour == previous_[y * width_ + x]) {
                line[x - left] = TRANSPARENT_INDEX;
                continue;
            }
            // lower_bound gives the first colour not below this one, so equality is checked too. A
            // colour at position 1 of the sorted list gets index 2.
            const auto found = std::lower_bound(colours_.begin(), colours_.end(), colour);
            if (found == colours_.end() || *found != colour) {
                error = "a frame uses a colour that is not in the palette";
                return false;
            }
            line[x - left] = static_cast<GifPixelType>(found - colours_.begin() + 1);
        }
        if (EGifPutLine(gif_, line.data(), right - left) != GIF_OK) {
            error = gif_error("cannot write " + path_, gif_->Error);
            return false;
        }
    }
    return true;
}

bool GifMovie::close(std::string &error)
{
    int code = 0;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    // Cleared on failure as well, so that the destructor does not close the handle again.
    gif_ = nullptr;
    if (!closed) {
        error = gif_error("cannot write " + path_, code);
        file_.discard();
        return false;
    }
    // The commit waits until giflib has closed the file, so that only complete output takes the
    // final name.
    if (!file_.commit(error)) {
        error = "cannot write " + error;
        return false;
    }
    return true;
}
