#include "edit/key_events.h"

#include <allegro.h>

#include "edit/event_ring.h"

namespace {

const int RELEASED = 0x80;
// Far more presses than a person makes between two passes of the loop.
EventRing<KeyEvent, 1024> presses;
// The modifier keys that are down, as the low-level callback has seen them go down and up.
bool modifier_down[KEY_MAX];

bool down(int first, int second)
{
    return modifier_down[first] || modifier_down[second];
}

// Sees every key go down and up, the modifiers included, just before the press goes to the
// character callback below.
void on_key(int code)
{
    const int scancode = code & ~RELEASED;
    switch (scancode) {
    case KEY_LCONTROL:
    case KEY_RCONTROL:
    case KEY_ALT:
    case KEY_ALTGR:
    case KEY_LSHIFT:
    case KEY_RSHIFT:
        modifier_down[scancode] = (code & RELEASED) == 0;
        break;
    default:
        break;
    }
}
END_OF_FUNCTION(on_key)

// Called for every press of a key that is no modifier, with the character the layout makes of
// it (0 for none, and for any key with Alt).
int on_character(int character, int *scancode)
{
    const int shifts = (down(KEY_LCONTROL, KEY_RCONTROL) ? KB_CTRL_FLAG : 0) |
                       (down(KEY_ALT, KEY_ALTGR) ? KB_ALT_FLAG : 0) |
                       (down(KEY_LSHIFT, KEY_RSHIFT) ? KB_SHIFT_FLAG : 0);
    presses.push({*scancode, shifts, character, next_event_order()});
    return character;
}
END_OF_FUNCTION(on_character)

}  // namespace

void start_key_events()
{
    LOCK_VARIABLE(presses);
    LOCK_VARIABLE(modifier_down);
    LOCK_FUNCTION(on_key);
    LOCK_FUNCTION(on_character);
    presses.drop();
    keyboard_lowlevel_callback = on_key;
    keyboard_ucallback = on_character;
}

void stop_key_events()
{
    keyboard_ucallback = nullptr;
    keyboard_lowlevel_callback = nullptr;
}

bool next_key_event(KeyEvent &event)
{
    return presses.pop(event);
}

bool peek_key_event(KeyEvent &event)
{
    return presses.peek(event);
}

void drop_key_events()
{
    presses.drop();
}
