/*
 * Moves the clock before the update, so the level reads the new time.
 */
#include "world/frame_step.h"

#include "world/level.h"

int step_frame(Level &level, int inputs[2], volatile int &clock)
{
    level.clock = Clock(clock);
    clock = clock + FRAME_TICKS;
    return level.update(inputs);
}
