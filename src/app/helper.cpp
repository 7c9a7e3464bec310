/*
 * Brings Allegro up and gives the menus their shared pieces: a drawn list, a moving selection, the
 * score table and a name prompt. init_system has to run first, because the drawing and key reading
 * here need the graphics mode and keyboard it installs. Menu and prompt draw into the caller's
 * buffer and end in present, which does nothing when that buffer is already the screen. The timer
 * callback advances the shared tick count independently of all this.
 */
#include "app/helper.h"

#include <allegro.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/start_failure.h"

// Volatile because the timer callback changes it outside the flow of the code that reads it.
volatile int ticks = 0;

void ticker()
{
    ticks = ticks + 1;
}
END_OF_FUNCTION(ticker)

namespace {

[[noreturn]] void fail_with_allegro_error()
{
    allegro_message("Allegro error\n%s\n", allegro_error);
    exit(1);
}

// Copies at most 19 characters and pads the rest of the first 19 bytes with NULs.
void copy_name(char *field, const char *name)
{
    strncpy(field, name, 19);
}

}  // namespace

void present(BITMAP *buffer)
{
    if (buffer != screen) {
        vsync();
        blit(buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
}

void init_system()
{
    if (allegro_init() != 0) {
        printf("Failed to initialise allegro");
        explain_start_failure("peelrun");
        exit(1);
    }
    if (install_timer() != 0) {
        fail_with_allegro_error();
    }
    // The depth applies to the next mode set, so it has to come before set_gfx_mode.
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) != 0) {
        fail_with_allegro_error();
    }
    if (install_keyboard() != 0) {
        fail_with_allegro_error();
    }
    set_keyboard_rate(0, 0);
    // Allegro wants the memory a timer handler touches locked before the handler is installed;
    // END_OF_FUNCTION marks where ticker ends for this.
    LOCK_VARIABLE(ticks);
    LOCK_FUNCTION(ticker);
    if (install_int(ticker, 10) != 0) {
        allegro_message("Failed to install a user timer handler.\n");
        exit(1);
    }
    // Without a sound device the game runs on silently.
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    clear_keybuf();
}

void draw_menu(BITMAP *buffer, const menu_entry_t *entries, int count, int selected, int spacing)
{
    const int red = makecol(255, 0, 0);
    const int green = makecol(0, 255, 0);
    acquire_bitmap(buffer);
    clear_bitmap(buffer);
    for (int i = 0; i < count; ++i) {
        textout_centre_ex(buffer, font, entries[i], SCREEN_W / 2, SCREEN_H / 2 + spacing * i,
                          i == selected ? red : green, -1);
    }
    release_bitmap(buffer);
    present(buffer);
}

int move_selection(int selection, int scancode, int count)
{
    if (scancode == KEY_UP && selection > 0) {
        return selection - 1;
    }
    if (scancode == KEY_DOWN && selection < count - 1) {
        return selection + 1;
    }
    return selection;
}

void take_screenshot()
{
    save_screenshot();
}

void reset_highscores(highscores_t *table)
{
    for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
        copy_name(table[i].name, "QOZ");
        table[i].score = HIGHSCORE_COUNT - i;
    }
}

void add_highscore(highscores_t *table, int score, const char *name)
{
    // Entries shift down from the bottom until one is not lower. With scores 10 to 1, a new 5
    // moves 2, 3 and 4 down and lands at index 6, below the old 5; a new best leaves i at -1 and
    // lands at 0.
    int i = HIGHSCORE_COUNT - 2;
    while (i >= 0 && table[i].score < score) {
        table[i + 1].score = table[i].score;
        copy_name(table[i + 1].name, table[i].name);
        --i;
    }
    table[i + 1].score = score;
    copy_name(table[i + 1].name, name);
}

// The prompt draws over a copy of what the screen showed when it opened; when no copy can be
// made it draws over a cleared buffer.
void text_input(BITMAP *buffer, char *text, int len)
{
    BITMAP *background = create_bitmap_ex(get_color_depth(), SCREEN_W, SCREEN_H);
    if (background != nullptr) {
        blit(screen, background, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
    memset(text, 0, len - 1);
    int count = 0;
    clear_keybuf();

    for (;;) {
        // Waiting comes before drawing, so the screen stays as it was until the first key.
        const int k = readkey();
        // readkey packs the scancode above the low byte, which holds the character.
        const int scancode = k >> 8;
        const int character = k & 0xff;
        if (scancode == KEY_ENTER) {
            break;
        }
        if (scancode == KEY_BACKSPACE || scancode == KEY_DEL) {
            if (count > 0) {
                text[--count] = 0;
            }
        } else if (isalpha(character) && count < len - 2) {
            // With len 5, count stops at 3, so text[3] keeps the zero from memset as terminator.
            text[count++] = static_cast<char>(character);
        }

        acquire_bitmap(buffer);
        if (background != nullptr) {
            blit(background, buffer, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        } else {
            clear_bitmap(buffer);
        }
        textout_centre_ex(buffer, font, text, SCREEN_W / 2, SCREEN_H / 2, makecol(255, 255, 255),
                          -1);
        release_bitmap(buffer);
        present(buffer);
    }

    clear_keybuf();
    if (background != nullptr) {
        destroy_bitmap(background);
    }
}
