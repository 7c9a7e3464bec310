// A frame of play (Level::update, Level::draw into a 640 x 480 x 24 memory bitmap and the copy of
// that bitmap to a second one) against the pixel work that no frame can avoid: clearing the
// bitmap, copying as many 32 x 32 tiles as the frame draws, and the one whole copy.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/helper.h"
#include "bench/bench_common.h"
#include "bench/bench_media.h"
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

// After this many frames the play starts again from a new game, so that the frames measured and
// the frames whose tiles were counted are the same ones.
const int FRAMES_PER_ROUND = 2000;

// The tiles of one frame: how many are copied, and how far the columns are shifted left.
struct TileWork {
    int count;
    int offset;
};

struct LevelWork {
    std::string name;
    std::string path;
    std::vector<TileWork> frames;   // FRAMES_PER_ROUND of them
    std::vector<long long> x_sums;  // players' x summed over the frames before each frame
};

// One game played with a fixed input, the way the game loop plays it.
class Play {
public:
    explicit Play(const std::string &path) : path_(path) { new_game(); }

    void new_game()
    {
        level_ = std::make_unique<Level>();
        level_->load_level(path_.c_str());
    }

    int update()
    {
        ticks += TICKS_PER_FRAME;
        int inputs[2] = {PLAY_INPUT, 0};
        return level_->update(inputs);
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
    std::unique_ptr<Level> level_;
};

long long players_x(const Level &level)
{
    return static_cast<long long>(level.players[0].get_x()) + level.players[1].get_x();
}

// The tiles that Level::draw copies in the view it would draw now: the columns around the
// first living player, each row to its own end, cells whose code has a loaded tile only.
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
            const int image = level.tile_image[static_cast<unsigned char>(row[c])];
            if (image >= 0 && image < level.store.tile_count() &&
                level.store.tile(image) != nullptr) {
                ++count;
            }
        }
    }
    return {count, scroll % TILE_SIZE};
}

// Plays one round without drawing and notes each frame's tiles.
void count_tiles(LevelWork &work)
{
    Play play(work.path);
    long long x_sum = 0;
    for (int frame = 0; frame < FRAMES_PER_ROUND; ++frame) {
        const int status = play.update();
        work.frames.push_back(tiles_drawn(play.level()));
        work.x_sums.push_back(x_sum);
        x_sum += players_x(play.level());
        play.follow_up(status);
    }
    work.x_sums.push_back(x_sum);
}

// The players' x summed over the first `frames` frames of repeated rounds.
long long expected_x_sum(const LevelWork &work, long long frames)
{
    return frames / FRAMES_PER_ROUND * work.x_sums.back() + work.x_sums[frames % FRAMES_PER_ROUND];
}

double mean_tiles(const LevelWork &work, long long frames)
{
    long long total = 0;
    for (long long i = 0; i < frames; ++i) {
        total += work.frames[i % FRAMES_PER_ROUND].count;
    }
    return frames > 0 ? static_cast<double>(total) / frames : 0.0;
}

struct Bitmaps {
    Bitmaps()
        : back(create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT)),
          front(create_bitmap(SCREEN_WIDTH, SCREEN_HEIGHT))
    {
    }
    ~Bitmaps()
    {
        destroy_bitmap(back);
        destroy_bitmap(front);
    }
    Bitmaps(const Bitmaps &) = delete;
    Bitmaps &operator=(const Bitmaps &) = delete;
    BITMAP *back;
    BITMAP *front;
};

void run_frame(benchmark::State &state, const LevelWork *work)
{
    Play play(work->path);
    Bitmaps bitmaps;
    int round_frame = 0;
    long long x_sum = 0;
    for (auto _ : state) {
        if (round_frame == FRAMES_PER_ROUND) {
            state.PauseTiming();
            play.new_game();
            round_frame = 0;
            state.ResumeTiming();
        }
        const int status = play.update();
        play.level().draw(bitmaps.back);
        blit(bitmaps.back, bitmaps.front, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        x_sum += players_x(play.level());
        ++round_frame;
        if (status != PLAY_ON) {
            state.PauseTiming();
            play.follow_up(status);
            state.ResumeTiming();
        }
    }
    const long long frames = static_cast<long long>(state.iterations());
    if (x_sum != expected_x_sum(*work, frames)) {
        state.SkipWithError("the measured frames are not the frames whose tiles were counted");
        return;
    }
    state.counters["tiles"] = mean_tiles(*work, frames);
}

void run_floor(benchmark::State &state, const LevelWork *work)
{
    Bitmaps bitmaps;
    BITMAP *tile = load_bitmap("media/ground.tga", nullptr);
    if (tile == nullptr) {
        state.SkipWithError("media/ground.tga does not load");
        return;
    }
    size_t round_frame = 0;
    for (auto _ : state) {
        if (round_frame == work->frames.size()) {
            round_frame = 0;
        }
        const TileWork &tiles = work->frames[round_frame++];
        clear_bitmap(bitmaps.back);
        for (int t = 0; t < tiles.count; ++t) {
            blit(tile, bitmaps.back, 0, 0, t % VIEW_COLUMNS * TILE_SIZE - tiles.offset,
                 t / VIEW_COLUMNS * TILE_SIZE, TILE_SIZE, TILE_SIZE);
        }
        blit(bitmaps.back, bitmaps.front, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    destroy_bitmap(tile);
    state.counters["tiles"] = mean_tiles(*work, static_cast<long long>(state.iterations()));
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

std::vector<std::unique_ptr<LevelWork>> works;

}  // namespace

void register_frame_benchmarks(const Setup &setup)
{
    std::vector<std::pair<std::string, std::string>> levels;
    if (setup.shipped_levels) {
        for (const char *name : {"grass01", "grass02", "grass03", "congrats"}) {
            levels.push_back({name, setup.media_root + "/media/" + name + ".lvl"});
        }
    } else {
        const std::string path = setup.scratch + "/generated.lvl";
        write_level(path, generated_rows(), "SB1234");
        levels.push_back({"generated", path});
    }
    for (const auto &level : levels) {
        works.push_back(std::make_unique<LevelWork>());
        LevelWork *work = works.back().get();
        work->name = level.first;
        work->path = level.second;
        count_tiles(*work);
        benchmark::RegisterBenchmark(("frame/" + work->name).c_str(), run_frame, work)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("floor/" + work->name).c_str(), run_floor, work)
            ->Unit(benchmark::kMicrosecond);
    }
}

bool summarise_frames()
{
    bool met = true;
    for (const std::unique_ptr<LevelWork> &work : works) {
        const double frame = seconds_per_iteration("frame/" + work->name);
        const double floor = seconds_per_iteration("floor/" + work->name);
        if (frame > 0 && floor > 0) {
            printf("frame %s: %.1f us, floor %.1f us\n", work->name.c_str(), frame * 1e6,
                   floor * 1e6);
        }
        met = report_ratio("frame/floor " + work->name, frame, floor, 1.2) && met;
    }
    return met;
}

}  // namespace bench
