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
// A closed terminal stops a program that keeps work; the game leaves it to its default.
const StopSignal HANG_UP = {SIGHUP, "SIGHUP"};
// Shutting the library down from a signal handler may wait for a lock that the interrupted code
// holds; past this many seconds the process ends without finishing it.
const unsigned SHUTDOWN_SECONDS = 2;
const int STATUS_X_LOST = 1;

volatile sig_atomic_t stop_status = 0;
volatile sig_atomic_t noted_signal = 0;
std::atomic<bool> *raised_on_stop = nullptr;
std::string (*last_words_before_ending)() = nullptr;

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
    say(stop_signal_name(number));
    say(", shutting down\n");
    signal(SIGALRM, on_shutdown_timeout);
    alarm(SHUTDOWN_SECONDS);
    // What Allegro's own handler does: restore the X video mode, release the keyboard and the
    // display. The process ends here, so the interrupted code never runs on over what this frees.
    allegro_exit();
    _exit(stop_status);
}

void on_noted_stop_signal(int number)
{
    if (noted_signal == 0) {
        noted_signal = number;
    }
    if (raised_on_stop) {
        raised_on_stop->store(true);
    }
}

int on_x_connection_lost(Display *display)
{
    say_program();
    say("lost the connection to the X server ");
    say(DisplayString(display));
    say(", ending");
    if (last_words_before_ending) {
        say(last_words_before_ending().c_str());
    }
    say("\n");
    _exit(STATUS_X_LOST);
}

void handle_stop_signals(void (*handler)(int), bool with_hang_up)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // A second stop signal waits; the shutdown timer's alarm does not.
    action.sa_mask = stop_signal_set();
    for (const StopSignal &stop : STOP_SIGNALS) {
        sigaction(stop.number, &action, nullptr);
    }
    if (with_hang_up) {
        sigaction(HANG_UP.number, &action, nullptr);
    }
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

const char *stop_signal_name(int number)
{
    for (const StopSignal &stop : STOP_SIGNALS) {
        if (stop.number == number) {
            return stop.name;
        }
    }
    return number == HANG_UP.number ? HANG_UP.name : "a signal";
}

void hold_stop_signals()
{
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void stop_cleanly()
{
    XSetIOErrorHandler(on_x_connection_lost);
    handle_stop_signals(on_stop_signal, false);
}

void note_stop_signals(std::atomic<bool> *raised, std::string (*last_words)())
{
    raised_on_stop = raised;
    last_words_before_ending = last_words;
    XSetIOErrorHandler(on_x_connection_lost);
    handle_stop_signals(on_noted_stop_signal, true);
}

int noted_stop_signal()
{
    return noted_signal;
}
