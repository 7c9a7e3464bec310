// Loading a wide level against reading and splitting the same two files with nothing but the
// standard library, and the growth of the load with the width of the level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "world/level.h"

namespace bench {

namespace {

const size_t NARROW = 65536;
const size_t WIDE = 2 * NARROW;
// One cell in this many holds a marker.
const size_t MARKER_SPACING = 64;
const std::string MARKERS = all_markers();

// Fifteen rows of the given width in the manner of a real level: sky, platforms, ground and
// water, with a marker every MARKER_SPACING cells.
std::vector<std::string> wide_rows(size_t width)
{
    std::vector<std::string> rows(MAP_ROWS);
    for (int r = 0; r < MAP_ROWS; ++r) {
        rows[r].reserve(width);
        for (size_t c = 0; c < width; ++c) {
            char code = 'A';
            if (r == 14) {
                code = c % 40 < 36 ? 'L' : 'W';
            } else if (r == 13) {
                code = c % 40 < 36 ? 'T' : 'V';
            } else if (r == 9 && c % 25 < 5) {
                code = 'T';
            } else if (r == 12 && c % 100 == 50) {
                code = 'M';
            }
            rows[r] += code;
        }
    }
    // Each marker of the companion file in turn.
    const std::string &kinds = MARKERS;
    size_t placed = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        for (size_t c = (r * 7) % MARKER_SPACING; c < width; c += MARKER_SPACING) {
            rows[r][c] = kinds[placed++ % kinds.size()];
        }
    }
    rows[12][width - 3] = 'E';
    return rows;
}

std::string level_path(const Setup &setup, size_t width)
{
    return setup.scratch + "/wide" + std::to_string(width) + ".lvl";
}

// What any loader has to do: read both files and split them at '|'. The rows are kept from one
// call to the next, as a Level keeps its rows from one load to the next.
struct PlainRead {
    std::string rows[MAP_ROWS];
    std::string markers;

    void read(const std::string &path)
    {
        std::ifstream level_file(path);
        for (std::string &row : rows) {
            std::getline(level_file, row, '|');
        }
        level_file.close();
        std::ifstream marker_file(path.substr(0, path.size() - 3) + "inf");
        std::getline(marker_file, markers, '|');
    }
};

// Each iteration loads the level and then reads its files plainly.
void run_load(benchmark::State &state, std::string path)
{
    Level level;
    PlainRead plain;
    double load_seconds = 0.0;
    double read_seconds = 0.0;
    for (auto _ : state) {
        const double start = thread_seconds();
        level.load_level(path.c_str());
        const double loaded = thread_seconds();
        plain.read(path);
        const double read = thread_seconds();
        benchmark::DoNotOptimize(plain.rows);
        state.SetIterationTime(loaded - start);
        load_seconds += loaded - start;
        read_seconds += read - loaded;
    }
    if (level.rows[MAP_ROWS - 1].size() != NARROW || plain.rows[MAP_ROWS - 1].size() != NARROW ||
        plain.markers != MARKERS) {
        state.SkipWithError("the level files did not load");
        return;
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(level.enemies.size());
    state.counters["load_ms"] = load_seconds / loads * 1e3;
    state.counters["read_ms"] = read_seconds / loads * 1e3;
    state.counters["load/read"] = load_seconds / read_seconds;
}

// Each iteration loads the level and then the one twice as wide, each into a level object of
// its own, so that a load deletes only the enemies of its own last load.
void run_growth(benchmark::State &state, std::string narrow_path, std::string wide_path)
{
    Level narrow;
    Level wide;
    double narrow_seconds = 0.0;
    double wide_seconds = 0.0;
    for (auto _ : state) {
        const double start = thread_seconds();
        narrow.load_level(narrow_path.c_str());
        const double narrow_loaded = thread_seconds();
        wide.load_level(wide_path.c_str());
        const double wide_loaded = thread_seconds();
        state.SetIterationTime(wide_loaded - narrow_loaded);
        narrow_seconds += narrow_loaded - start;
        wide_seconds += wide_loaded - narrow_loaded;
    }
    if (narrow.rows[MAP_ROWS - 1].size() != NARROW || wide.rows[MAP_ROWS - 1].size() != WIDE) {
        state.SkipWithError("the level files did not load");
        return;
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(wide.enemies.size());
    state.counters["narrow_ms"] = narrow_seconds / loads * 1e3;
    state.counters["wide_ms"] = wide_seconds / loads * 1e3;
    state.counters["wide/narrow"] = wide_seconds / narrow_seconds;
}

}  // namespace

void register_load_benchmarks(const Setup &setup)
{
    for (size_t width : {NARROW, WIDE}) {
        write_level(level_path(setup, width), wide_rows(width), MARKERS);
    }
    benchmark::RegisterBenchmark(("load/" + std::to_string(NARROW)).c_str(), run_load,
                                 level_path(setup, NARROW))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("load/" + std::to_string(WIDE)).c_str(), run_growth,
                                 level_path(setup, NARROW), level_path(setup, WIDE))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

bool summarise_loads()
{
    const std::string load = "load/" + std::to_string(NARROW);
    const std::string growth = "load/" + std::to_string(WIDE);
    if (counter_median(load, "load_ms") > 0) {
        printf("load_level %zu columns: %.2f ms, reading the files: %.2f ms\n", NARROW,
               counter_median(load, "load_ms"), counter_median(load, "read_ms"));
    }
    if (counter_median(growth, "wide_ms") > 0) {
        printf("load_level %zu columns: %.2f ms, %zu columns: %.2f ms\n", NARROW,
               counter_median(growth, "narrow_ms"), WIDE, counter_median(growth, "wide_ms"));
    }
    bool met = report_ratio("load/read " + std::to_string(NARROW) + " columns",
                            counter_median(load, "load/read"), 3.0);
    met = report_ratio("load " + std::to_string(WIDE) + "/" + std::to_string(NARROW) + " columns",
                       counter_median(growth, "wide/narrow"), 2.2) &&
          met;
    return met;
}

}  // namespace bench
