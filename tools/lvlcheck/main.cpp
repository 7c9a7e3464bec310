// lvlcheck: finds what would make a level file load wrong, before anyone plays it.
//
//   lvlcheck LEVEL...     (installed as peelrun-lvlcheck)
//
// For every level file it reports each problem on a line of its own, as
// "file:row:column: what is wrong" (rows and columns counted from 1; a problem in the companion
// file gives that file's line and column instead), or "file: what is wrong" when the problem
// has no place (no start, no exit). A clean file gets one line "file: ok". The exit status is 0
// when every file is clean, 1 when any problem was found, 2 when no file was given. The checks
// themselves are listed in analysis/level_check.h.

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "analysis/level_check.h"
#include "core/ticks.h"

// The tool's tick counter, which the levels it loads read and nothing here advances.
volatile int ticks = 0;

namespace {

// The name the user called the program by: peelrun-lvlcheck once installed, lvlcheck in the
// build tree.
std::string program_name(const char *argv0)
{
    const std::string path = argv0 != nullptr && argv0[0] != '\0' ? argv0 : "peelrun-lvlcheck";
    return path.substr(path.find_last_of('/') + 1);
}

// %s is the program's name.
const char USAGE[] =
    "usage: %s LEVEL...\n"
    "Reports what would make each level file load wrong, one problem a line, or \"LEVEL: ok\".\n"
    "Exit status: 0 when every file is clean, 1 when any problem was found, 2 when no file was\n"
    "given.\n";

int run(int argc, char **argv)
{
    const std::string name = program_name(argv[0]);
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        printf(USAGE, name.c_str());
        return 0;
    }
    if (argc < 2) {
        fprintf(stderr, "%s: no level file given\n", name.c_str());
        fprintf(stderr, USAGE, name.c_str());
        return 2;
    }
    bool clean = true;
    for (int i = 1; i < argc; ++i) {
        const std::vector<level_check::Problem> problems = level_check::check_file(argv[i]);
        for (const level_check::Problem &problem : problems) {
            printf("%s\n", level_check::text(problem, argv[i]).c_str());
        }
        if (problems.empty()) {
            printf("%s: ok\n", argv[i]);
        }
        clean = clean && problems.empty();
    }
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // The checks throw nothing of their own, but the standard library may (memory above all).
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        fprintf(stderr, "%s: out of memory\n", program_name(argv[0]).c_str());
    } catch (const std::exception &error) {
        fprintf(stderr, "%s: %s\n", program_name(argv[0]).c_str(), error.what());
    }
    return 1;
}
