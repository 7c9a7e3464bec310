// Loading the game's media through the store, which reads each file once, checks its bytes and
// decodes the checked bytes, against loading the same files with the library's loaders alone,
// as the store did before it checked anything.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "media/img_stor.h"

namespace bench {

namespace {

const char *BENCHMARK_NAME = "media_check";

// Every image and sound in a media directory, in name order.
struct MediaFiles {
    std::vector<std::string> images;
    std::vector<std::string> sounds;
};

MediaFiles list_media(const std::string &dir)
{
    MediaFiles files;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".tga") {
            files.images.push_back(entry.path().string());
        } else if (extension == ".wav") {
            files.sounds.push_back(entry.path().string());
        }
    }
    std::sort(files.images.begin(), files.images.end());
    std::sort(files.sounds.begin(), files.sounds.end());
    return files;
}

// Each image as a tile and as a sprite, and each sound, through the store, and freed again;
// returns how many loaded.
size_t load_checked(const MediaFiles &files)
{
    ImageStore store;
    size_t loaded = 0;
    for (const std::string &image : files.images) {
        loaded += store.tile(store.get_tile(image.c_str())) != nullptr;
        loaded += store.sprite(store.get_sprite(image.c_str())) != nullptr;
    }
    for (const std::string &sound : files.sounds) {
        loaded += store.sound(store.get_sound(sound.c_str())) != nullptr;
    }
    return loaded;
}

// The same with the library's calls alone.
size_t load_unchecked(const MediaFiles &files)
{
    size_t loaded = 0;
    for (const std::string &image : files.images) {
        if (BITMAP *tile = load_bitmap(image.c_str(), nullptr)) {
            destroy_bitmap(tile);
            ++loaded;
        }
        if (BITMAP *bitmap = load_bitmap(image.c_str(), nullptr)) {
            RLE_SPRITE *sprite = get_rle_sprite(bitmap);
            destroy_bitmap(bitmap);
            if (sprite != nullptr) {
                destroy_rle_sprite(sprite);
                ++loaded;
            }
        }
    }
    for (const std::string &sound : files.sounds) {
        if (SAMPLE *sample = load_sample(sound.c_str())) {
            destroy_sample(sample);
            ++loaded;
        }
    }
    return loaded;
}

// Each iteration loads the media set both ways, one after the other.
void run_media_check(benchmark::State &state, std::string dir)
{
    const MediaFiles files = list_media(dir);
    const size_t expected = 2 * files.images.size() + files.sounds.size();
    double checked_seconds = 0.0;
    double unchecked_seconds = 0.0;
    bool all_loaded = expected > 0;
    for (auto _ : state) {
        const double start = thread_seconds();
        const size_t checked = load_checked(files);
        const double middle = thread_seconds();
        const size_t unchecked = load_unchecked(files);
        const double end = thread_seconds();
        all_loaded = all_loaded && checked == expected && unchecked == expected;
        state.SetIterationTime(middle - start);
        checked_seconds += middle - start;
        unchecked_seconds += end - middle;
    }
    if (!all_loaded) {
        state.SkipWithError("the media did not all load");
        return;
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(files.images.size() + files.sounds.size());
    state.counters["checked_ms"] = checked_seconds / loads * 1e3;
    state.counters["unchecked_ms"] = unchecked_seconds / loads * 1e3;
    state.counters["checked/unchecked"] = checked_seconds / unchecked_seconds;
}

}  // namespace

void register_media_check_benchmarks(const Setup &setup)
{
    benchmark::RegisterBenchmark(BENCHMARK_NAME, run_media_check, setup.media_root + "/media")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

bool summarise_media_checks()
{
    if (counter_median(BENCHMARK_NAME, "checked_ms") > 0) {
        printf("media of %.0f files checked: %.3f ms, unchecked: %.3f ms\n",
               counter_median(BENCHMARK_NAME, "files"),
               counter_median(BENCHMARK_NAME, "checked_ms"),
               counter_median(BENCHMARK_NAME, "unchecked_ms"));
    }
    return report_ratio("media checked/unchecked",
                        counter_median(BENCHMARK_NAME, "checked/unchecked"), 1.5);
}

}  // namespace bench
