#ifndef CORE_SOUNDS_H
#define CORE_SOUNDS_H

// Sound codes. An actor's update returns one for the level to play; -1 means the actor died.
const int SND_BANANA = 1;
const int SND_SPLASH = 2;
const int SND_DEATH = 3;
const int SND_PICKUP = 4;
const int SND_JUMP = 5;
const int SND_HIGHSCORE = 6;

#endif
