// playgif: an animated picture of play for the README, drawn frame by frame with the game's own
// Level::draw from an input recording (no screen is grabbed).
//
//   playgif [--frames N] LEVEL RECORDING OUT.gif
//
// Run it where media/ is (the repository root): the level loads its images from there, as the
// game does. Writes the first N frames (90 by default, about ten seconds) as a looping GIF at the
// game's pace, FRAME_TICKS hundredths of a second a frame. The same inputs give the same bytes.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "core/ticks.h"
#include "gif_movie.h"
#include "media/tool_graphics.h"
#include "play_frames.h"

// The tool's tick counter, which nothing here advances: the film plays on a clock of its own.
volatile int ticks = 0;

namespace {

int usage(FILE *to = stderr)
{
    fprintf(to, "usage: playgif [--frames N] LEVEL RECORDING OUT.gif\n");
    return to == stderr ? 2 : 0;
}

int fail(const std::string &message)
{
    fprintf(stderr, "playgif: %s\n", message.c_str());
    return 1;
}

int make_gif(const std::string &level, const std::string &recording_file, const std::string &out,
             int frame_count)
{
    std::vector<recording::Frame> frames;
    std::string error;
    if (!recording::load(recording_file, frames, error)) {
        return fail(error);
    }
    // First the colours the frames use, then the frames themselves: both runs draw the same.
    std::set<uint32_t> colours;
    if (!play_frames(
            level, frames, frame_count,
            [&](const RgbPixels &pixels) { colours.insert(pixels.begin(), pixels.end()); },
            error)) {
        return fail(error);
    }
    GifMovie movie;
    if (!movie.open(out, 640, 480, std::vector<uint32_t>(colours.begin(), colours.end()),
                    FRAME_TICKS, error)) {
        return fail(error);
    }
    bool written = true;
    if (!play_frames(
            level, frames, frame_count,
            [&](const RgbPixels &pixels) { written = written && movie.add_frame(pixels, error); },
            error) ||
        !written || !movie.close(error)) {
        return fail(error);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    int first = 1;
    int frame_count = PLAY_GIF_FRAMES;
    if (argc > 1 && std::string(argv[1]) == "--help") {
        return usage(stdout);
    }
    if (argc > 2 && std::string(argv[1]) == "--frames") {
        char *end = nullptr;
        frame_count = static_cast<int>(std::strtol(argv[2], &end, 10));
        if (*end != '\0' || frame_count < 1) {
            return usage();
        }
        first = 3;
    }
    if (argc - first != 3) {
        return usage();
    }
    if (!start_tool_graphics("playgif")) {
        return 1;
    }
    return make_gif(argv[first], argv[first + 1], argv[first + 2], frame_count);
}
END_OF_MAIN()
