/*
 * Judges from the DISPLAY variable alone, without trying to open the display, why Allegro did not
 * start, and prints that on stderr.
 */
#include "shell/start_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Whether standard output and standard error write to the same file (a terminal, or one log).
bool one_output()
{
    struct stat out;
    struct stat err;
    // Device and inode together identify a file. If either fstat fails, the answer is no.
    return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
           out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

}  // namespace

std::string start_failure_cause()
{
    const char *display = getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return "no X display: DISPLAY is not set (start it from a desktop session, or set "
               "DISPLAY, e.g. DISPLAY=:0)";
    }
    return std::string("the X display \"") + display +
           "\" (DISPLAY) cannot be opened: is its X server running, and may this user use it?";
}

void explain_start_failure(const char *program)
{
    // Buffered stdout text has to land before the stderr line when both share a file.
    fflush(stdout);
    if (one_output()) {
        fputc('\n', stderr);
    }
    fprintf(stderr, "%s: %s\n", program, start_failure_cause().c_str());
}
