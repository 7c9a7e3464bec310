#ifndef EDIT_MESSAGE_H
#define EDIT_MESSAGE_H

#include <string>

// A line for the panel's message, in the colour of its tone.
struct Message {
    enum Tone { INFO, GOOD, BAD };

    std::string text;
    Tone tone = INFO;
};

#endif
