#ifndef EDIT_KEY_EVENTS_H
#define EDIT_KEY_EVENTS_H

// Every key press as Allegro's keyboard callbacks see it, with the Control, Alt and Shift keys
// that were down at that moment and the character it types, queued for the editor's loop. A
// quick Ctrl+S, whose Control key is let go before the loop comes round, still counts as Ctrl+S.
struct KeyEvent {
    int scancode;
    int shifts;     // KB_CTRL_FLAG, KB_ALT_FLAG and KB_SHIFT_FLAG, as they were when it went down
    int character;  // what the keyboard's layout types with it, 0 for none
    unsigned long order;  // among the key and mouse events (next_event_order)
};

void start_key_events();
void stop_key_events();
// Takes the oldest key press from the queue; false when it is empty.
bool next_key_event(KeyEvent &event);
// The oldest key press, left in the queue; false when it is empty.
bool peek_key_event(KeyEvent &event);
// Throws away everything queued (the keys of a play-test).
void drop_key_events();

#endif
