#ifndef BENCH_BENCH_COMMON_H
#define BENCH_BENCH_COMMON_H

#include <string>

// What the benchmark modules share: where the level files and the media live, a CPU clock, and
// the figures that the summary after the run turns into ratios.
//
// Every ratio compares two pieces of work that one benchmark runs by turns, each timed on its
// own in every iteration: a slow spell of a shared machine then falls on both sides alike.
namespace bench {

// Where the run found its media. The game reads "media/..." relative to the working directory,
// so main changes into media_root before any Level is built.
struct Setup {
    std::string media_root;       // working directory whose media/ holds the game's images
    std::string scratch;          // a private temporary directory for generated level files
    bool shipped_levels = false;  // the four level files and all media of the repository
};

// CPU time of the calling thread, in seconds: time given to other processes is not counted.
double thread_seconds();

// The median over the repetitions of one counter of one benchmark; negative when the benchmark
// did not run (filtered out, or it failed).
double counter_median(const std::string &benchmark, const std::string &counter);

// Prints one ratio line and returns whether it is within its bound; a ratio that was not
// measured prints "not run" and counts as met.
bool report_ratio(const std::string &label, double ratio, double bound);

void register_frame_benchmarks(const Setup &setup);
void register_load_benchmarks(const Setup &setup);
void register_update_benchmarks(const Setup &setup);

// Each prints its lines of the summary and returns false when a bound is missed.
bool summarise_frames();
bool summarise_loads();
bool summarise_updates();

}  // namespace bench

#endif
