#ifndef SHELL_KEY_BINDINGS_H
#define SHELL_KEY_BINDINGS_H

#include <allegro.h>

#include "actors/player.h"

// During play, a held key sets one input bit in one player's input word.
struct KeyBinding {
    int scancode;
    int player;
    int input;
};

// Player 0 on the arrow keys and Enter, player 1 on A, D, W and the left Control key.
inline constexpr KeyBinding KEY_BINDINGS[] = {
    {KEY_LEFT, 0, INPUT_LEFT},  {KEY_RIGHT, 0, INPUT_RIGHT},   {KEY_UP, 0, INPUT_JUMP},
    {KEY_ENTER, 0, INPUT_FIRE}, {KEY_A, 1, INPUT_LEFT},        {KEY_D, 1, INPUT_RIGHT},
    {KEY_W, 1, INPUT_JUMP},     {KEY_LCONTROL, 1, INPUT_FIRE},
};

// One sampling of the keys during play, in the game and in the editor's play-tests: both input
// words are rebuilt from the keys that are down, and F10 saves a screenshot. True when Escape is
// down, which ends the game.
bool sample_keys(int inputs[2]);

#endif
