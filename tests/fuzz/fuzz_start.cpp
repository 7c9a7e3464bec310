/*
 * Sets up Allegro and a scratch directory once for a fuzzing process, then lets each input run
 * inside that directory. start must come before the first InWorkDir, whose constructor
 * dereferences work_dir, null until then. Inputs share the one directory, so files left by one are
 * there for the next.
 */
#include "tests/fuzz/fuzz_start.h"

#include <allegro.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "tests/support/support.h"

namespace fuzz {

namespace {

// The signals that Allegro's X driver catches.
const int CAUGHT[] = {SIGABRT, SIGFPE, SIGILL, SIGINT, SIGQUIT, SIGSEGV, SIGTERM};

test::TempDir *work_dir = nullptr;

void close_down()
{
    delete work_dir;
    work_dir = nullptr;
}

}  // namespace

void start(Media media)
{
    struct sigaction before[std::size(CAUGHT)];
    for (size_t i = 0; i < std::size(CAUGHT); ++i) {
        sigaction(CAUGHT[i], nullptr, &before[i]);
    }
    if (allegro_init() != 0) {
        fprintf(stderr, "allegro_init failed: is an X display reachable?\n");
        exit(1);
    }
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fprintf(stderr, "set_gfx_mode failed: %s\n", allegro_error);
        exit(1);
    }
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    for (size_t i = 0; i < std::size(CAUGHT); ++i) {
        sigaction(CAUGHT[i], &before[i], nullptr);
    }

    // The directory goes when the process ends, before Allegro does.
    const std::filesystem::path start_dir = std::filesystem::current_path();
    work_dir = new test::TempDir;
    if (media == Media::TEST) {
        test::write_test_media();
    }
    std::filesystem::current_path(start_dir);
    // Exit handlers run in reverse order of registration. Registering after allegro_init therefore
    // puts close_down ahead of the handler Allegro registered there.
    atexit(close_down);
}

InWorkDir::InWorkDir() : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(work_dir->path());
}

InWorkDir::~InWorkDir()
{
    std::filesystem::current_path(previous_);
}

}  // namespace fuzz
