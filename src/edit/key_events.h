#ifndef EDIT_KEY_EVENTS_H
#define EDIT_KEY_EVENTS_H

// Every key press as Allegro's low-level keyboard callback sees it, with the Control and Alt
// keys that were down at that moment, queued for the editor's loop. A quick Ctrl+S, whose
// Control key is let go before the loop comes round, still counts as Ctrl+S.
struct KeyEvent {
    int scancode;
    int shifts;           // KB_CTRL_FLAG and KB_ALT_FLAG, as they were when the key went down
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
