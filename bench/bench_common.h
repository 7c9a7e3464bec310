#ifndef BENCH_BENCH_COMMON_H
#define BENCH_BENCH_COMMON_H

#include <string>

// What the benchmark modules share: where the level files and the media live, and the measured
// times that the summary after the run turns into ratios.
namespace bench {

// The frame rate of the game loop: a frame runs once more than 10 ticks have passed.
const int TICKS_PER_FRAME = 11;

// Where the run found its media. The game reads "media/..." relative to the working directory,
// so main changes into media_root before any Level is built.
struct Setup {
    std::string media_root;       // working directory whose media/ holds the game's images
    std::string scratch;          // a private temporary directory for generated level files
    bool shipped_levels = false;  // the four level files and all media of the repository
};

// The median CPU time per iteration, in seconds, of the runs of one benchmark; negative when
// the benchmark did not run (filtered out, or it failed).
double seconds_per_iteration(const std::string &name);

// Prints one ratio line and returns whether it is within its bound; a ratio whose times are
// missing prints "not run" and counts as met.
bool report_ratio(const std::string &label, double numerator, double denominator, double bound);

void register_frame_benchmarks(const Setup &setup);
void register_load_benchmarks(const Setup &setup);
void register_update_benchmarks(const Setup &setup);

// Each prints its lines of the summary and returns false when a bound is missed.
bool summarise_frames();
bool summarise_loads();
bool summarise_updates();

}  // namespace bench

#endif
