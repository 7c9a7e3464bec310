#include "edit/mouse_events.h"

#include <allegro.h>

#include "edit/event_ring.h"

namespace {

// Far more changes than a person makes between two passes of the loop.
EventRing<MouseEvent, 4096> changes;

void on_mouse(int flags)
{
    changes.push({flags, mouse_x, mouse_y, mouse_z, key_shifts, next_event_order()});
}
END_OF_FUNCTION(on_mouse)

}  // namespace

void start_mouse_events()
{
    LOCK_VARIABLE(changes);
    LOCK_FUNCTION(on_mouse);
    changes.drop();
    mouse_callback = on_mouse;
}

void stop_mouse_events()
{
    mouse_callback = nullptr;
}

bool next_mouse_event(MouseEvent &event)
{
    return changes.pop(event);
}

bool peek_mouse_event(MouseEvent &event)
{
    return changes.peek(event);
}

void drop_mouse_events()
{
    changes.drop();
}
