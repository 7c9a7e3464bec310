#ifndef SHELL_SHUTDOWN_H
#define SHELL_SHUTDOWN_H

// Ending the game cleanly when it is told to stop or loses its X server.
//
// Allegro's own handlers of SIGINT, SIGQUIT and SIGTERM shut the library down and raise the
// signal again. When the signal was ignored at start (a game started with '&' from a script),
// the raise does nothing and the game goes on over a closed display until it crashes. When the
// X server goes away, Xlib's default handler calls exit() on whichever thread noticed, so the
// library's exit handlers free what the main thread is still drawing into.

// Called before init_system: holds the stop signals back, so that every thread the library
// starts keeps them blocked and they can only reach the main thread.
void hold_stop_signals();

// Called after init_system. A stop signal (SIGINT, SIGQUIT, SIGTERM), whether or not it was
// ignored at start, shuts the library down on the main thread, says so on stderr and ends the
// process with status 128 plus the signal's number. A lost X connection says so and ends the
// process at once with status 1: there is no display left to restore. Releases the signals held
// back, so one that came during start-up is handled now.
void stop_cleanly();

#endif
