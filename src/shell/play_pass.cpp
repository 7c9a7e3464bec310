/*
 * Carries the inputs, the status and the last frame's tick from pass to pass.
 */
#include "shell/play_pass.h"

#include <allegro.h>

#include "core/ticks.h"
#include "shell/key_bindings.h"
#include "world/level.h"

PlayPass::PlayPass() : last_frame_tick_(ticks), status_(PLAY_ON) {}

int PlayPass::pass(const Frame &frame)
{
    // Without a buffered key press sample_keys is not called, and inputs_ keeps its last values.
    if (keypressed() && sample_keys(inputs_)) {
        status_ = GAME_OVER;
        escaped_ = true;
    }
    if (last_frame_tick_ + FRAME_SPACING < ticks) {
        last_frame_tick_ = ticks;
        status_ = frame(inputs_);
        escaped_ = false;
    }
    rest(0);
    return status_;
}
