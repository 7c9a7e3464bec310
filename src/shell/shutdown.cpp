#include "shell/shutdown.h"

#include <X11/Xlib.h>
#include <allegro.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

struct StopSignal {
    int number;
    const char *name;
};
const StopSignal STOP_SIGNALS[] = {{SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"}};
// Shutting the library down from a signal handler may wait for a lock that the interrupted code
// holds; past this many seconds the process ends without finishing it.
const unsigned SHUTDOWN_SECONDS = 2;
const int STATUS_X_LOST = 1;

volatile sig_atomic_t stop_status = 0;

sigset_t stop_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const StopSignal &stop : STOP_SIGNALS) {
        sigaddset(&set, stop.number);
    }
    return set;
}

// Signal handlers may only write with write(2): no stdio, no allocation.
void say(const char *text)
{
    ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    (void)ignored;
}

void say_program()
{
    say(program_invocation_short_name);
    say(": ");
}

void on_shutdown_timeout(int)
{
    _exit(stop_status);
}

void on_stop_signal(int number)
{
    stop_status = 128 + number;
    say_program();
    say("stopped by ");
    for (const StopSignal &stop : STOP_SIGNALS) {
        if (stop.number == number) {
            say(stop.name);
        }
    }
    say(", shutting down\n");
    signal(SIGALRM, on_shutdown_timeout);
    alarm(SHUTDOWN_SECONDS);
    // What Allegro's own handler does: restore the X video mode, release the keyboard and the
    // display. The process ends here, so the interrupted code never runs on over what this frees.
    allegro_exit();
    _exit(stop_status);
}

int on_x_connection_lost(Display *display)
{
    say_program();
    say("lost the connection to the X server ");
    say(DisplayString(display));
    say(", ending\n");
    _exit(STATUS_X_LOST);
}

}  // namespace

void hold_stop_signals()
{
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void stop_cleanly()
{
    XSetIOErrorHandler(on_x_connection_lost);
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    // A second stop signal waits; the shutdown timer's alarm does not.
    action.sa_mask = stop_signal_set();
    for (const StopSignal &stop : STOP_SIGNALS) {
        sigaction(stop.number, &action, nullptr);
    }
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
