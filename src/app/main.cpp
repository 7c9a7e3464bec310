// The entry point, the main menu and the high-score screen.
#include <allegro.h>

#include <cstdlib>

#include "app/game.h"
#include "app/helper.h"
#include "app/opt_menu.h"
#include "shell/shutdown.h"

namespace {

const int ENTRY_COUNT = 4;
const int ENTRY_NEW_GAME = 0;
const int ENTRY_OPTIONS = 1;
const int ENTRY_HIGH_SCORES = 2;
const int ENTRY_EXIT = 3;
const int ENTRY_SPACING = 16;
// The name buffer holds up to three letters and their terminator.
const int NAME_LENGTH = 5;

// Shows the table until a key is pressed; the title's colour cycles from blue toward red. The
// key that closes the screen is thrown away.
void show_highscores(BITMAP *buffer, highscores_t *table)
{
    clear_keybuf();
    clear_bitmap(buffer);
    acquire_bitmap(buffer);
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        textprintf_centre_ex(buffer, font, SCREEN_W / 2, SCREEN_H / 3 + 16 * i,
                             makecol(255 - 10 * i, 0, 22 * i), -1, "%s                %d",
                             table[i].name, table[i].score);
    }
    release_bitmap(buffer);

    while (!keypressed()) {
        const int c = ticks % 256;
        acquire_bitmap(buffer);
        textout_centre_ex(buffer, font, "HIGH SCORES", SCREEN_W / 2, SCREEN_H / 4,
                          makecol(c, 0, 255 - c), -1);
        release_bitmap(buffer);
        present(buffer);
        rest(0);
    }
    clear_keybuf();
}

// A game, then the name prompt when its score beats the last entry of the table.
void new_game(BITMAP *buffer, highscores_t *table, char *name)
{
    const int score = game_loop(buffer);
    if (table[HIGHSCORE_COUNT - 1].score >= score) {
        return;
    }
    // Straight onto the screen, over the game's last frame, which the prompt keeps as its
    // background.
    textout_centre_ex(screen, font, "HIGHSCORE! ENTER YOUR NAME", SCREEN_W / 2, SCREEN_H / 3,
                      makecol(255, 255, 255), -1);
    text_input(buffer, name, NAME_LENGTH);
    add_highscore(table, score, name);
}

}  // namespace

int main_loop(BITMAP *buffer)
{
    const menu_entry_t entries[ENTRY_COUNT] = {"New Game", "Options", "High Scores", "Exit"};
    highscores_t table[HIGHSCORE_COUNT];
    reset_highscores(table);
    char name[NAME_LENGTH] = {};
    int selection = ENTRY_NEW_GAME;

    for (;;) {
        draw_menu(buffer, entries, ENTRY_COUNT, selection, ENTRY_SPACING);
        const int scancode = readkey() >> 8;
        if (scancode == KEY_SPACE || scancode == KEY_ENTER) {
            switch (selection) {
            case ENTRY_NEW_GAME:
                new_game(buffer, table, name);
                break;
            case ENTRY_OPTIONS:
                if (options_menu(buffer) == 1) {
                    reset_highscores(table);
                }
                break;
            case ENTRY_HIGH_SCORES:
                show_highscores(buffer, table);
                break;
            case ENTRY_EXIT:
                return 0;
            }
        } else if (scancode == KEY_X) {
            take_screenshot();
        } else {
            // Escape, like any key without a meaning here, does nothing.
            selection = move_selection(selection, scancode, ENTRY_COUNT);
        }
        rest(0);
    }
}

int main(int, char **)
{
    hold_stop_signals();
    init_system();
    stop_cleanly();
    BITMAP *buffer = create_system_bitmap(SCREEN_W, SCREEN_H);
    if (buffer == nullptr) {
        buffer = screen;
    }
    clear_bitmap(buffer);
    clear_bitmap(screen);
    const int status = main_loop(buffer);
    if (buffer != screen) {
        destroy_bitmap(buffer);
    }
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    exit(status);
}
END_OF_MAIN()
