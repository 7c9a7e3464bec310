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

// Fifteen rows of the given width in the manner of a real level: sky, platforms, ground and
// water, with a marker every MARKER_SPACING cells taking turns through every kind.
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
    const char kinds[] = {'1', '2', '3', 'B', '4'};
    size_t placed = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        for (size_t c = (r * 7) % MARKER_SPACING; c < width; c += MARKER_SPACING) {
            rows[r][c] = kinds[placed++ % sizeof kinds];
        }
    }
    rows[12][3] = 'S';
    rows[12][width - 3] = 'E';
    return rows;
}

std::string level_path(const Setup &setup, size_t width)
{
    return setup.scratch + "/wide" + std::to_string(width) + ".lvl";
}

void run_load(benchmark::State &state, std::string path, size_t width)
{
    Level level;
    for (auto _ : state) {
        level.load_level(path.c_str());
    }
    if (level.rows[MAP_ROWS - 1].size() != width) {
        state.SkipWithError("the level file did not load");
        return;
    }
    state.counters["enemies"] = static_cast<double>(level.enemies.size());
    state.counters["bytes/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * MAP_ROWS * level.rows[0].size(),
        benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

// What any loader has to do: read both files and split them at '|'. The rows are kept from one
// iteration to the next, as a Level keeps its rows from one load to the next.
void run_read(benchmark::State &state, std::string path, size_t width)
{
    const std::string companion = path.substr(0, path.size() - 3) + "inf";
    std::string rows[MAP_ROWS];
    std::string markers;
    for (auto _ : state) {
        std::ifstream level_file(path);
        for (std::string &row : rows) {
            std::getline(level_file, row, '|');
        }
        level_file.close();
        std::ifstream marker_file(companion);
        std::getline(marker_file, markers, '|');
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(markers);
    }
    if (rows[MAP_ROWS - 1].size() != width || markers.empty()) {
        state.SkipWithError("the level files were not read");
    }
}

std::string name(const char *what, size_t width)
{
    return std::string("load/") + what + ":" + std::to_string(width);
}

}  // namespace

void register_load_benchmarks(const Setup &setup)
{
    for (size_t width : {NARROW, WIDE}) {
        const std::string path = level_path(setup, width);
        write_level(path, wide_rows(width), "SB1234");
        benchmark::RegisterBenchmark(name("level", width).c_str(), run_load, path, width)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name("read", width).c_str(), run_read, path, width)
            ->Unit(benchmark::kMillisecond);
    }
}

bool summarise_loads()
{
    const double level = seconds_per_iteration(name("level", NARROW));
    const double read = seconds_per_iteration(name("read", NARROW));
    const double wide = seconds_per_iteration(name("level", WIDE));
    if (level > 0 && read > 0 && wide > 0) {
        printf(
            "load_level %zu columns: %.2f ms, reading the files: %.2f ms; %zu columns: %.2f ms\n",
            NARROW, level * 1e3, read * 1e3, WIDE, wide * 1e3);
    }
    bool met = report_ratio("load/read " + std::to_string(NARROW) + " columns", level, read, 3.0);
    met = report_ratio("load " + std::to_string(WIDE) + "/" + std::to_string(NARROW) + " columns",
                       wide, level, 2.2) &&
          met;
    return met;
}

}  // namespace bench
