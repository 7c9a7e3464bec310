#ifndef SHELL_START_FAILURE_H
#define SHELL_START_FAILURE_H

#include <string>

// What most likely kept Allegro from starting: there is no X display to open. Names DISPLAY when
// it is not set, otherwise the display it names; the game and the editor say it on stderr after
// their own report of the failure.
std::string start_failure_cause();

// The game's line after "Failed to initialise allegro" (which stands on stdout without a line
// end): "<program>: <cause>" on stderr, on a line of its own also where stdout and stderr are
// one file, such as a terminal.
void explain_start_failure(const char *program);

#endif
