#ifndef EDIT_KEY_LIST_H
#define EDIT_KEY_LIST_H

#include <cstddef>

// Every key and button of the editor with what it does, as F1 shows them. The README's table
// and the man page list the same keys, and a test holds them to it.
struct KeyHelp {
    // The keys, several parted by " / " or ", ", each written as the pages write it.
    const char *keys;
    const char *does;
};

extern const KeyHelp EDITOR_KEYS[];
extern const size_t EDITOR_KEY_COUNT;

#endif
