#ifndef TESTS_FUZZ_FUZZ_START_H
#define TESTS_FUZZ_FUZZ_START_H

#include <filesystem>

// What every fuzz target does before its first input, and the directory each input runs in.
namespace fuzz {

enum class Media { NONE, TEST };

// Starts Allegro as the game does (640 x 480 x 24, windowed, sound with no driver) and makes the
// work directory, which lasts as long as the process; with Media::TEST it writes the test media
// (test::write_test_media) into it. Allegro takes over the signals of a crash to shut itself
// down; they are given back as they were, so that libFuzzer sees the crash or the abort of a
// broken rule, keeps the input and ASan still reports a bad access. Ends the process with one
// line on stderr when Allegro cannot start.
void start(Media media);

// While one lives, the working directory is the work directory. libFuzzer's own paths are
// relative to where it was started, so that directory comes back when it goes.
class InWorkDir {
public:
    InWorkDir();
    ~InWorkDir();
    InWorkDir(const InWorkDir &) = delete;
    InWorkDir &operator=(const InWorkDir &) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace fuzz

#endif
