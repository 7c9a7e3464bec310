#include "edit/key_events.h"

#include <allegro.h>

#include "edit/event_ring.h"

namespace {

const int RELEASED = 0x80;
// Far more presses than a person makes between two passes of the loop.
EventRing<KeyEvent, 1024> presses;
// The modifier keys that are down, as the callback has seen them go down and up.
bool modifier_down[KEY_MAX];

void on_key(int code)
{
    const int scancode = code & ~RELEASED;
    const bool down = (code & RELEASED) == 0;
    switch (scancode) {
    case KEY_LCONTROL:
    case KEY_RCONTROL:
    case KEY_ALT:
    case KEY_ALTGR:
        modifier_down[scancode] = down;
        return;
    default:
        break;
    }
    if (!down) {
        return;
    }
    const bool control = modifier_down[KEY_LCONTROL] || modifier_down[KEY_RCONTROL];
    const bool alt = modifier_down[KEY_ALT] || modifier_down[KEY_ALTGR];
    presses.push(
        {scancode, (control ? KB_CTRL_FLAG : 0) | (alt ? KB_ALT_FLAG : 0), next_event_order()});
}
END_OF_FUNCTION(on_key)

}  // namespace

void start_key_events()
{
    LOCK_VARIABLE(presses);
    LOCK_VARIABLE(modifier_down);
    LOCK_FUNCTION(on_key);
    presses.drop();
    keyboard_lowlevel_callback = on_key;
}

void stop_key_events()
{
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
