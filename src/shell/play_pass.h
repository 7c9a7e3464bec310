#ifndef SHELL_PLAY_PASS_H
#define SHELL_PLAY_PASS_H

#include <functional>

// The real-time pass of play that the game loop and the editor's play-tests run over and over.
// Each pass:
// 1. samples the keys, but only while the keyboard buffer holds a key press (play never reads
//    the buffer, so from the first press on that is every pass): both input words are built
//    afresh from the keys that are down (sample_keys), F10 saves a screenshot, and Escape makes
//    the status GAME_OVER;
// 2. runs a frame when more than FRAME_SPACING ticks have passed since the previous one began:
//    the tick it begins at is read afresh, and the caller's frame plays the level with both
//    input words, draws and shows it, and gives the frame's status, which replaces a GAME_OVER
//    that Escape set in the same pass. Frames that fell due while the caller was busy are not
//    caught up;
// 3. gives up the rest of the time slice (rest(0)).
// Time is the global ticks, which the timer callback moves.
class PlayPass {
public:
    // What the caller does in a frame with both input words; returns the frame's status.
    using Frame = std::function<int(int *inputs)>;

    // The previous frame counts as begun now.
    PlayPass();

    // One pass; returns the status it leaves.
    int pass(const Frame &frame);

    int status() const { return status_; }
    // Whether the status is the GAME_OVER that Escape set, with no frame since.
    bool escaped() const { return escaped_; }
    const int *inputs() const { return inputs_; }

private:
    int inputs_[2] = {0, 0};
    int last_frame_tick_;
    int status_;
    bool escaped_ = false;
};

#endif
