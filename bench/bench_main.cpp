// Peel Run's benchmarks: a frame of play against the pixel work no frame can avoid, level
// loading against plain reading of the files, and the growth of a frame's update with the
// number of enemies. After the runs a summary prints each ratio with its bound; the exit status
// is 1 when a bound is missed.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "core/level_order.h"
#include "core/ticks.h"

// The benchmarks' tick counter, which nothing here advances: the frames they play run on clocks
// of their own.
volatile int ticks = 0;

namespace bench {

namespace {

// The counters of every repetition of every benchmark, by benchmark and counter name.
std::map<std::string, std::map<std::string, std::vector<double>>> measured;

// Prints as the console reporter does and keeps each repetition's counters for the summary.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    KeepingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                for (const auto &counter : run.counters) {
                    measured[run.run_name.function_name][counter.first].push_back(
                        counter.second.value);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

bool shipped_levels_present(const std::string &root)
{
    for (const char *file : LEVEL_FILES) {
        if (!std::filesystem::is_regular_file(root + "/" + file)) {
            return false;
        }
    }
    return media_present(root);
}

}  // namespace

double thread_seconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double counter_median(const std::string &benchmark, const std::string &counter)
{
    const auto runs = measured.find(benchmark);
    if (runs == measured.end()) {
        return -1.0;
    }
    const auto values = runs->second.find(counter);
    if (values == runs->second.end() || values->second.empty()) {
        return -1.0;
    }
    std::vector<double> sorted = values->second;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

bool report_ratio(const std::string &label, double ratio, double bound)
{
    if (ratio <= 0.0) {
        printf("%s: not run (bound %g)\n", label.c_str(), bound);
        return true;
    }
    const bool met = ratio <= bound;
    printf("%s: %.2f (bound %g)%s\n", label.c_str(), ratio, bound, met ? "" : "  MISSED");
    return met;
}

}  // namespace bench

int main(int argc, char **argv)
{
    // Five repetitions of each benchmark; the summary takes the median of each figure.
    // Arguments given on the command line come later and win.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    args.insert(args.begin() + 1, repetitions);
    int arg_count = static_cast<int>(args.size());
    benchmark::Initialize(&arg_count, args.data());
    if (benchmark::ReportUnrecognizedArguments(arg_count, args.data())) {
        return 2;
    }

    if (allegro_init() != 0) {
        fprintf(stderr, "allegro_init failed: is an X display reachable?\n");
        return 2;
    }
    install_timer();
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fprintf(stderr, "set_gfx_mode failed: %s\n", allegro_error);
        return 2;
    }
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);

    bench::Setup setup;
    setup.scratch = bench::make_scratch_dir();
    if (setup.scratch.empty()) {
        fprintf(stderr, "could not make a temporary directory\n");
        return 2;
    }
    setup.shipped_levels = bench::shipped_levels_present(PEELRUN_SOURCE_DIR);
    if (setup.shipped_levels) {
        setup.media_root = PEELRUN_SOURCE_DIR;
        printf("Frames of the shipped levels in %s/media\n", PEELRUN_SOURCE_DIR);
    } else {
        setup.media_root = setup.scratch;
        bench::write_media(setup.media_root);
        printf(
            "No complete set of shipped levels and media in %s/media: frames of a generated "
            "level, with generated media\n",
            PEELRUN_SOURCE_DIR);
    }
    if (chdir(setup.media_root.c_str()) != 0) {
        fprintf(stderr, "cannot change into %s\n", setup.media_root.c_str());
        return 2;
    }

    bench::register_frame_benchmarks(setup);
    bench::register_load_benchmarks(setup);
    bench::register_update_benchmarks(setup);
    bench::register_media_check_benchmarks(setup);

    bench::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    printf("\nSummary (CPU time, median of the repetitions):\n");
    bool met = bench::summarise_frames();
    met = bench::summarise_loads() && met;
    met = bench::summarise_updates() && met;
    met = bench::summarise_media_checks() && met;
    printf(met ? "All bounds met.\n" : "A bound was missed.\n");

    bench::remove_dir(setup.scratch);
    return met ? 0 : 1;
}
