#ifndef CORE_TICKS_H
#define CORE_TICKS_H

// Ticks of 10 ms since start-up. Each program defines it (the game in src/app/helper.cpp, the
// editor in src/edit/main.cpp, a tool or a benchmark in its own main; the tests link the game's)
// and only its timer callback writes it; it is never reset. Tests set it themselves to control
// time; whatever plays frames without waiting for them (the solver, the tools, the benchmarks)
// plays on a clock of its own instead (world/clock.h).
extern volatile int ticks;

// The timer callback that counts ticks, every 10 ms, defined beside ticks by a program that runs
// a timer: the game and the editor.
void ticker();

// The game loop runs a frame when more than FRAME_SPACING ticks have passed since the previous
// one began, so frames that follow each other without delay are FRAME_TICKS apart.
const int FRAME_SPACING = 10;
const int FRAME_TICKS = FRAME_SPACING + 1;

#endif
