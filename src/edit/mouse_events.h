#ifndef EDIT_MOUSE_EVENTS_H
#define EDIT_MOUSE_EVENTS_H

#include <cstddef>

// Every change of the mouse as Allegro's mouse_callback sees it, queued for the editor's loop,
// so that a click shorter than a pass of the loop is never missed.
struct MouseEvent {
    int flags;  // MOUSE_FLAG_MOVE, MOUSE_FLAG_LEFT_DOWN, ... as the callback got them
    int x;
    int y;
    int z;                // the wheel's position
    int shifts;           // key_shifts at that moment: Alt with a left click picks
    unsigned long order;  // among the key and mouse events (next_event_order)
};

// Installs the callback; the queue holds what happens from then on.
void start_mouse_events();
// Removes the callback.
void stop_mouse_events();
// Takes the oldest event from the queue; false when it is empty.
bool next_mouse_event(MouseEvent &event);
// The oldest event, left in the queue; false when it is empty.
bool peek_mouse_event(MouseEvent &event);
// Throws away everything queued (what the mouse did during a play-test).
void drop_mouse_events();

#endif
