#include "app/opt_menu.h"

#include <allegro.h>

#include "app/helper.h"

namespace {
const int OPTION_COUNT = 3;
const int OPTION_TO_BE = 0;
const int OPTION_NOT_TO_BE = 1;
const int OPTION_RETURN = 2;
// The options stand closer together than the main menu's entries.
const int OPTION_SPACING = 10;
}  // namespace

int options_menu(BITMAP *buffer)
{
    const char options[OPTION_COUNT][20] = {"To be", "Not to be", "Return"};
    const int red = makecol(255, 0, 0);
    const int green = makecol(0, 255, 0);
    int selection = OPTION_TO_BE;
    int result = 0;

    for (;;) {
        acquire_bitmap(buffer);
        clear_bitmap(buffer);
        for (int i = 0; i < OPTION_COUNT; ++i) {
            textout_centre_ex(buffer, font, options[i], SCREEN_W / 2,
                              SCREEN_H / 2 + OPTION_SPACING * i, i == selection ? red : green, -1);
        }
        release_bitmap(buffer);
        present(buffer);

        const int scancode = readkey() >> 8;
        if (scancode == KEY_SPACE || scancode == KEY_ENTER) {
            // "Not to be" arms the reset; nothing in the same visit disarms it.
            if (selection == OPTION_NOT_TO_BE) {
                result = 1;
            } else if (selection == OPTION_RETURN) {
                return result;
            }
        } else if (scancode == KEY_UP) {
            if (selection > 0) {
                --selection;
            }
        } else if (scancode == KEY_DOWN) {
            if (selection < OPTION_COUNT - 1) {
                ++selection;
            }
        }
        rest(0);
    }
}
