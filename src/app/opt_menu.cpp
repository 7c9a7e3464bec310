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
    const menu_entry_t options[OPTION_COUNT] = {"To be", "Not to be", "Return"};
    int selection = OPTION_TO_BE;
    int result = 0;

    for (;;) {
        draw_menu(buffer, options, OPTION_COUNT, selection, OPTION_SPACING);
        const int scancode = readkey() >> 8;
        if (scancode == KEY_SPACE || scancode == KEY_ENTER) {
            // "Not to be" arms the reset; nothing in the same visit disarms it.
            if (selection == OPTION_NOT_TO_BE) {
                result = 1;
            } else if (selection == OPTION_RETURN) {
                return result;
            }
        } else {
            // The options menu has no screenshot key, and Escape does nothing.
            selection = move_selection(selection, scancode, OPTION_COUNT);
        }
        rest(0);
    }
}
