#ifndef APP_OPT_MENU_H
#define APP_OPT_MENU_H

struct BITMAP;

// The options menu: "To be", "Not to be", "Return". Runs until "Return" is chosen and returns 1
// if "Not to be" was chosen during the visit (the main menu then resets the high scores).
int options_menu(BITMAP *buffer);

#endif
