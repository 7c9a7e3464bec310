#ifndef WORLD_TICKS_H
#define WORLD_TICKS_H

// Ticks of 10 ms since start-up. The program defines it (the game in src/app) and only its timer
// callback writes it; it is never reset. Tests and tools set it themselves to control time.
extern volatile int ticks;

// The game loop runs a frame when more than FRAME_SPACING ticks have passed since the previous
// one began, so frames that follow each other without delay are FRAME_TICKS apart.
const int FRAME_SPACING = 10;
const int FRAME_TICKS = FRAME_SPACING + 1;

#endif
