#ifndef APP_HELPER_H
#define APP_HELPER_H

#include "core/ticks.h"
#include "shell/screenshot.h"

struct BITMAP;

// Starts Allegro: timer, 640 x 480 x 24 graphics, keyboard without auto-repeat, the tick
// callback and sound. A failure is reported and ends the process with status 1; a missing
// sound device is no failure.
void init_system();

// The timer callback, every 10 ms.
void ticker();

// The menus' way of showing a drawn back buffer: after vsync, copied whole to the screen,
// unless the back buffer is the screen itself.
void present(BITMAP *buffer);

// A menu's entries, each in a 20-character field.
typedef char menu_entry_t[20];

// Draws a menu into the back buffer and shows it: the entries centred on the middle of the
// screen from its half-height down, spacing pixels apart, the selected one red, the others green.
void draw_menu(BITMAP *buffer, const menu_entry_t *entries, int count, int selected, int spacing);

// The selection after a key in a menu of count entries: Up and Down move it by one, stopping at
// both ends; any other key leaves it.
int move_selection(int selection, int scancode, int count);

// Saves what the screen shows as "screenshot.tga" in the working directory, quietly.
void take_screenshot();

const int HIGHSCORE_COUNT = 10;

struct highscores_t {
    char name[20];
    int score;
};

// The default table: "QOZ" ten times, with the scores 10 down to 1.
void reset_highscores(highscores_t *table);

// Inserts a score below every entry with an equal or higher one; the last entry falls off.
// The caller makes sure the score beats the last entry.
void add_highscore(highscores_t *table, int score, const char *name);

// Modal name prompt over a copy of the screen: up to len - 2 letters as typed, Backspace or
// Delete takes the last one back, Enter ends the entry.
void text_input(BITMAP *buffer, char *text, int len);

#endif
