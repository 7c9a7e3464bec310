// A frame of play (Level::update, Level::draw into a 640 x 480 x 24 memory bitmap and the copy of
// that bitmap to a second one) against the pixel work that no frame can avoid: clearing the
// bitmap, copying as many 32 x 32 tiles as that frame drew, and the one whole copy. Each
// iteration times a frame and then its floor.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "core/level_order.h"
#include "world/frame_step.h"
#include "world/level.h"

namespace bench {

namespace {

const int SCREEN_WIDTH = 640;
const int SCREEN_HEIGHT = 480;
// Columns a frame draws in each row: one more than fit, for the partly visible one.
const int VIEW_COLUMNS = SCREEN_WIDTH / TILE_SIZE + 1;

// Walking right and jumping whenever on the ground: the player crosses the level, meets its
// enemies and bananas, and the view scrolls.
const int PLAY_INPUT = INPUT_RIGHT | INPUT_JUMP;

// The codes that have a tile image; a cell with any other code is not drawn.
const char TILE_CODES[] = {TILE_GROUND, TILE_GROUND_TOP, TILE_AIR,    TILE_WATER, TILE_WATER_TOP,
                           TILE_START,  TILE_EXIT,       TILE_REVIVE, '\0'};

// One game played with a fixed input, the way the game loop plays it.
class Play {
public:
    explicit Play(const std::string &path) : path_(path) { new_game(); }

    void new_game()
    {
        level_ = std::make_unique<Level>(Clock(bench_clock_));
        level_->load_level(path_.c_str());
    }

    int update()
    {
        int inputs[2] = {PLAY_INPUT, 0};
        return step_frame(*level_, inputs, bench_clock_);
    }

    // After a completed level the same file is played again; after the end of a game a new one
    // starts.
    void follow_up(int status)
    {
        if (status == LEVEL_COMPLETE) {
            level_->load_level(path_.c_str());
        } else if (status == GAME_OVER) {
            new_game();
        }
    }

    Level &level() { return *level_; }

private:
    std::string path_;
    int bench_clock_ = 0;  // runs on from game to game, as the game's ticks do
    std::unique_ptr<Level> level_;
};

// The tiles of one frame: how many were copied, and how far the columns are shifted left.
struct TileWork {
    int count;
    int offset;
};

// The tiles that Level::draw copies for the level as it stands: the columns around the first
// living player, each row to its own end, cells whose code has a loaded tile only.
TileWork tiles_drawn(const Level &level)
{
    const Player &followed =
        !level.players[0].alive && level.players[1].alive ? level.players[1] : level.players[0];
    const int left_edge = followed.get_x() - SCREEN_WIDTH / 2;
    const int scroll = left_edge < 0 ? 0 : left_edge;
    const size_t first = static_cast<size_t>(scroll / TILE_SIZE);
    const size_t limit = first + VIEW_COLUMNS;
    int count = 0;
    for (const std::string &row : level.rows) {
        for (size_t c = first; c < row.size() && c < limit; ++c) {
            const char code = row[c];
            if (code != '\0' && std::strchr(TILE_CODES, code) != nullptr &&
                level.store.tile(level.tile_image[static_cast<unsigned char>(code)]) != nullptr) {
                ++count;
            }
        }
    }
    return {count, scroll % TILE_SIZE};
}

struct Bitmaps {
    Bitmaps()
        : back(create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT)),
          front(create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT)),
          tile(load_bitmap("media/ground.tga", nullptr))
    {
    }
    ~Bitmaps()
    {
        destroy_bitmap(back);
        destroy_bitmap(front);
        if (tile) {
            destroy_bitmap(tile);
        }
    }
    Bitmaps(const Bitmaps &) = delete;
    Bitmaps &operator=(const Bitmaps &) = delete;
    BITMAP *back;
    BITMAP *front;
    BITMAP *tile;  // a tile image as the game loads it
};

// The floor of a frame, into the same bitmaps: the tiles laid row by row, 21 to a row, shifted
// as the frame's columns were.
void floor_frame(const Bitmaps &bitmaps, TileWork tiles)
{
    clear_bitmap(bitmaps.back);
    for (int t = 0; t < tiles.count; ++t) {
        blit(bitmaps.tile, bitmaps.back, 0, 0, t % VIEW_COLUMNS * TILE_SIZE - tiles.offset,
             t / VIEW_COLUMNS * TILE_SIZE, TILE_SIZE, TILE_SIZE);
    }
    blit(bitmaps.back, bitmaps.front, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void run_frame(benchmark::State &state, const std::string &path)
{
    Play play(path);
    Bitmaps bitmaps;
    if (bitmaps.tile == nullptr) {
        state.SkipWithError("media/ground.tga does not load");
        return;
    }
    double frame_seconds = 0.0;
    double floor_seconds = 0.0;
    long long tiles = 0;
    for (auto _ : state) {
        const double start = thread_seconds();
        const int status = play.update();
        play.level().draw(bitmaps.back);
        blit(bitmaps.back, bitmaps.front, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        const double frame_end = thread_seconds();

        const TileWork work = tiles_drawn(play.level());
        const double floor_start = thread_seconds();
        floor_frame(bitmaps, work);
        const double floor_end = thread_seconds();

        state.SetIterationTime(frame_end - start);
        frame_seconds += frame_end - start;
        floor_seconds += floor_end - floor_start;
        tiles += work.count;
        // Loading the next level or starting a new game is no part of a frame.
        if (status != PLAY_ON) {
            play.follow_up(status);
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame_seconds / frames * 1e6;
    state.counters["floor_us"] = floor_seconds / frames * 1e6;
    state.counters["frame/floor"] = frame_seconds / floor_seconds;
    state.counters["tiles"] = static_cast<double>(tiles) / frames;
}

// A level in the manner of the game's own: ground with water gaps and fish in them, platforms
// with bouncers, ufos in the air, plants on the ground, bananas along the way, a reviver near
// the start and the exit at the far end.
std::vector<std::string> generated_rows()
{
    const size_t width = 200;
    std::vector<std::string> rows(MAP_ROWS, std::string(width, 'A'));
    rows[13].assign(width, 'T');
    rows[14].assign(width, 'L');
    for (size_t c = 30; c + 3 < width; c += 40) {
        rows[13].replace(c, 3, "V4V");
        rows[14].replace(c, 3, "WWW");
    }
    for (size_t c = 15; c + 5 < width; c += 25) {
        rows[9].replace(c, 5, "TTTTT");
        rows[10].replace(c, 5, "LLLLL");
        rows[8][c + 2] = '1';
        rows[7][c + 4] = 'B';
    }
    for (size_t c = 20; c < width; c += 45) {
        rows[5][c] = '2';
    }
    for (size_t c = 45; c + 10 < width; c += 50) {
        rows[12][c] = '3';
        rows[12][c + 8] = 'L';
        rows[11][c + 8] = 'T';
    }
    for (size_t c = 8; c + 8 < width; c += 12) {
        if (rows[12][c] == 'A') {
            rows[12][c] = 'B';
        }
    }
    rows[12][2] = 'S';
    rows[12][6] = 'M';
    rows[12][width - 4] = 'E';
    return rows;
}

std::vector<std::string> level_names;

}  // namespace

void register_frame_benchmarks(const Setup &setup)
{
    std::vector<std::pair<std::string, std::string>> levels;
    if (setup.shipped_levels) {
        for (int n = 0; n < LEVEL_COUNT; ++n) {
            levels.push_back({level_name(n), setup.media_root + "/" + LEVEL_FILES[n]});
        }
    } else {
        const std::string path = setup.scratch + "/generated.lvl";
        write_level(path, generated_rows(), all_markers());
        levels.push_back({"generated", path});
    }
    for (const auto &level : levels) {
        level_names.push_back(level.first);
        benchmark::RegisterBenchmark(("frame/" + level.first).c_str(), run_frame, level.second)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

bool summarise_frames()
{
    bool met = true;
    for (const std::string &name : level_names) {
        const std::string benchmark = "frame/" + name;
        const double frame = counter_median(benchmark, "frame_us");
        const double floor = counter_median(benchmark, "floor_us");
        if (frame > 0 && floor > 0) {
            printf("frame %s: %.1f us, floor %.1f us (%.0f tiles)\n", name.c_str(), frame, floor,
                   counter_median(benchmark, "tiles"));
        }
        met = report_ratio("frame/floor " + name, counter_median(benchmark, "frame/floor"), 1.2) &&
              met;
    }
    return met;
}

}  // namespace bench
