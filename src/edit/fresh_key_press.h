#ifndef EDIT_FRESH_KEY_PRESS_H
#define EDIT_FRESH_KEY_PRESS_H

#include <vector>

// A key pressed after a given moment: a key that was already down then (still held from play)
// counts only once it has been let go and pressed again.
class FreshKeyPress {
public:
    // keys: Allegro's key[] array, or one like it, as it is at that moment.
    explicit FreshKeyPress(const volatile char *keys);
    // Looks at the keys as they are now; true when one went down since the moment.
    bool seen(const volatile char *keys);

private:
    std::vector<bool> down_;
};

#endif
