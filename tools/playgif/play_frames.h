#ifndef TOOLS_PLAYGIF_PLAY_FRAMES_H
#define TOOLS_PLAYGIF_PLAY_FRAMES_H

#include <functional>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "gif_movie.h"

// About ten seconds of play at the game's pace of one frame every FRAME_TICKS ticks.
const int PLAY_GIF_FRAMES = 90;

// Plays a recording on a freshly loaded level the way the game loop paces frames (step_frame on a
// clock of its own from tick 0) and draws every frame with Level::draw into a 640 x 480
// memory bitmap, whose pixels go to on_frame. Stops after max_frames, at the end of the
// recording, or after the frame that ends the level. The level reads media/ from the working
// directory, as the game does. False with a message when the bitmap cannot be made.
bool play_frames(const std::string &level_file, const std::vector<recording::Frame> &frames,
                 int max_frames, const std::function<void(const RgbPixels &)> &on_frame,
                 std::string &error);

#endif
