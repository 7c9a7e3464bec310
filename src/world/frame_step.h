#ifndef WORLD_FRAME_STEP_H
#define WORLD_FRAME_STEP_H

class Level;

// One frame of play for whatever plays frames without waiting for them (the search, the tools,
// the benchmarks, the tests), paced as the game paces frames that follow each other without
// delay: the clock moves on by FRAME_TICKS, then Level::update runs with both players' input
// words. The clock is a counter of ticks that the caller owns and gives; from this frame on the
// level and its players read it (Level::clock). Returns the frame's status.
int step_frame(Level &level, int inputs[2], volatile int &clock);

#endif
