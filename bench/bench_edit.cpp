// The level editor: drawing its frame against the pixel work no frame can avoid, opening and
// saving a level of 1 MiB against plain reading and writing of the same bytes, and a paint
// stroke of 1,000 cells and its undo on that level.
//
// The editor's benchmarks register themselves and print their own summary at the end of the
// run, after the game's; a missed bound makes the exit status 1 as the game's do.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_media.h"
#include "core/level_order.h"
#include "edit/editor.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "world/level.h"

namespace bench {

namespace {

const size_t WIDE = 65536;
const int STROKE_CELLS = 1000;
// The game's view: 640 pixels, one column more than fit.
const int GAME_WIDTH = 640;
const int GAME_HEIGHT = 480;
const int GAME_COLUMNS = GAME_WIDTH / TILE_SIZE + 1;
const int EDITOR_COLUMNS = Editor::WIDTH / TILE_SIZE + 1;

// ---------------------------------------------------------------- the frame

// The tiles the map of the editor copies at a scroll, as the game counts its own: the visible
// columns of each row up to its end, cells with a tile only.
int map_tiles(const LevelEdit &edit, size_t scroll, int columns)
{
    int count = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        const std::string &row = edit.row(r);
        for (size_t c = scroll; c < row.size() && c < scroll + columns; ++c) {
            count += shows_tile(row[c]);
        }
    }
    return count;
}

// Clearing a bitmap, copying that many 32 x 32 tiles into it, laid out in rows, and one whole
// copy to a second bitmap: a frame's unavoidable pixel work.
void pixel_floor(BITMAP *frame, BITMAP *shown, BITMAP *tile, int tiles, int columns)
{
    clear_bitmap(frame);
    for (int i = 0; i < tiles; ++i) {
        blit(tile, frame, 0, 0, (i % columns) * TILE_SIZE, (i / columns) * TILE_SIZE, TILE_SIZE,
             TILE_SIZE);
    }
    blit(frame, shown, 0, 0, 0, 0, frame->w, frame->h);
}

// Each iteration draws the editor's frame at the next scroll and copies it, as the editor's
// loop shows it, then the floor of that frame (800 x 600), then the game's own floor at the same
// scroll (640 x 480).
void run_frame(benchmark::State &state, std::string level_path)
{
    Level media;
    LevelEdit edit;
    edit.open(level_path);
    Editor editor(edit, media);
    // The editor keeps what stays the same in its own buffer: the floors have bitmaps of their
    // own.
    BITMAP *frame = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    BITMAP *floor_frame = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    BITMAP *shown = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    BITMAP *game_frame = create_bitmap_ex(24, GAME_WIDTH, GAME_HEIGHT);
    BITMAP *game_shown = create_bitmap_ex(24, GAME_WIDTH, GAME_HEIGHT);
    BITMAP *tile = create_bitmap_ex(24, TILE_SIZE, TILE_SIZE);
    clear_to_color(tile, makecol24(90, 120, 200));
    editor.mouse_move(300, 200);
    editor.draw(frame);  // the level's checks, run once before the first frame

    double frame_seconds = 0.0;
    double floor_seconds = 0.0;
    double game_floor_seconds = 0.0;
    size_t scroll = 0;
    for (auto _ : state) {
        editor.set_scroll(scroll);
        const double start = thread_seconds();
        editor.draw(frame);
        blit(frame, shown, 0, 0, 0, 0, frame->w, frame->h);
        const double drawn = thread_seconds();
        // The palette's boxes are tiles too.
        pixel_floor(floor_frame, shown, tile, map_tiles(edit, editor.scroll(), EDITOR_COLUMNS) + 13,
                    EDITOR_COLUMNS);
        const double floored = thread_seconds();
        pixel_floor(game_frame, game_shown, tile, map_tiles(edit, editor.scroll(), GAME_COLUMNS),
                    GAME_COLUMNS);
        const double game_floored = thread_seconds();
        state.SetIterationTime(drawn - start);
        frame_seconds += drawn - start;
        floor_seconds += floored - drawn;
        game_floor_seconds += game_floored - floored;
        scroll = editor.scroll() + 1 < edit.width() ? editor.scroll() + 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame_seconds / frames * 1e6;
    state.counters["floor_us"] = floor_seconds / frames * 1e6;
    state.counters["game_floor_us"] = game_floor_seconds / frames * 1e6;
    state.counters["frame/floor"] = frame_seconds / floor_seconds;
    state.counters["frame/game_floor"] = frame_seconds / game_floor_seconds;
    for (BITMAP *bitmap : {frame, floor_frame, shown, game_frame, game_shown, tile}) {
        destroy_bitmap(bitmap);
    }
}

// ---------------------------------------------------------------- files of 1 MiB

std::string scratch_dir()
{
    static const std::string dir = make_scratch_dir();
    return dir;
}

// Fifteen rows of 65,536 cells, sky over platforms, ground and water, with a marker every 64
// cells: the level file is 1 MiB.
std::string wide_level()
{
    const std::string path = scratch_dir() + "/wide.lvl";
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::vector<std::string> rows(MAP_ROWS);
    const std::string markers = "SB1234";
    size_t placed = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        for (size_t c = 0; c < WIDE; ++c) {
            char code = r == 14                ? (c % 40 < 36 ? 'L' : 'W')
                        : r == 13              ? (c % 40 < 36 ? 'T' : 'V')
                        : r == 9 && c % 25 < 5 ? 'T'
                                               : 'A';
            if (c % 64 == static_cast<size_t>(r * 7) % 64) {
                code = markers[placed++ % markers.size()];
            }
            rows[r] += code;
        }
    }
    write_level(path, rows, markers);
    return path;
}

std::string file_bytes(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        return bytes;
    }
    struct stat info;
    fstat(fileno(file), &info);
    bytes.resize(static_cast<size_t>(info.st_size));
    bytes.resize(fread(&bytes[0], 1, bytes.size(), file));
    fclose(file);
    return bytes;
}

void write_bytes(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

std::string companion_of(const std::string &path)
{
    return path.substr(0, path.size() - 3) + "inf";
}

// Each iteration opens the level in the editor, then reads both files plainly.
void run_open(benchmark::State &state)
{
    const std::string path = wide_level();
    LevelEdit edit;
    double open_seconds = 0.0;
    double read_seconds = 0.0;
    size_t read = 0;
    for (auto _ : state) {
        const double start = thread_seconds();
        edit.open(path);
        const double opened = thread_seconds();
        const std::string level = file_bytes(path);
        const std::string companion = file_bytes(companion_of(path));
        const double done = thread_seconds();
        read = level.size() + companion.size();
        state.SetIterationTime(opened - start);
        open_seconds += opened - start;
        read_seconds += done - opened;
    }
    if (edit.row(MAP_ROWS - 1).size() != WIDE || read < WIDE * MAP_ROWS) {
        state.SkipWithError("the level did not open");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open_seconds / runs * 1e3;
    state.counters["read_ms"] = read_seconds / runs * 1e3;
    state.counters["open/read"] = open_seconds / read_seconds;
}

// Each iteration saves the opened level, then writes the same bytes plainly to two other files.
void run_save(benchmark::State &state)
{
    const std::string path = wide_level();
    const std::string level_bytes = file_bytes(path);
    const std::string companion_bytes = file_bytes(companion_of(path));
    const std::string plain = scratch_dir() + "/plain.lvl";
    LevelEdit edit;
    double save_seconds = 0.0;
    double write_seconds = 0.0;
    bool saved = true;
    for (auto _ : state) {
        edit.open(path);
        std::string error;
        const double start = thread_seconds();
        saved = edit.save(error) && saved;
        const double done_saving = thread_seconds();
        write_bytes(plain, level_bytes);
        write_bytes(companion_of(plain), companion_bytes);
        const double written = thread_seconds();
        state.SetIterationTime(done_saving - start);
        save_seconds += done_saving - start;
        write_seconds += written - done_saving;
    }
    if (!saved || file_bytes(path) != level_bytes) {
        state.SkipWithError("the level was not saved back as it was");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["save_ms"] = save_seconds / runs * 1e3;
    state.counters["write_ms"] = write_seconds / runs * 1e3;
    state.counters["save/write"] = save_seconds / write_seconds;
}

// Each iteration paints a stroke of 1,000 cells, 15 rows by 67 columns somewhere along the
// level, with a tile and with the start (which moves the one start at every cell), and undoes
// each.
void run_stroke(benchmark::State &state)
{
    const std::string path = wide_level();
    LevelEdit edit;
    edit.open(path);
    double paint_seconds = 0.0;
    double undo_seconds = 0.0;
    double start_paint_seconds = 0.0;
    double start_undo_seconds = 0.0;
    size_t column = 0;
    for (auto _ : state) {
        double times[4];
        int k = 0;
        for (char code : {TILE_GROUND, TILE_START}) {
            const double start = thread_seconds();
            edit.begin_stroke();
            for (int i = 0; i < STROKE_CELLS; ++i) {
                edit.paint(i % MAP_ROWS, column + static_cast<size_t>(i / MAP_ROWS), code);
            }
            edit.end_stroke();
            const double painted = thread_seconds();
            edit.undo();
            const double undone = thread_seconds();
            times[k++] = painted - start;
            times[k++] = undone - painted;
        }
        state.SetIterationTime(times[0]);
        paint_seconds += times[0];
        undo_seconds += times[1];
        start_paint_seconds += times[2];
        start_undo_seconds += times[3];
        column = (column + 997) % (WIDE - 100);
    }
    if (edit.modified()) {
        state.SkipWithError("the undo did not give the level back");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["paint_ms"] = paint_seconds / runs * 1e3;
    state.counters["undo_ms"] = undo_seconds / runs * 1e3;
    state.counters["start_paint_ms"] = start_paint_seconds / runs * 1e3;
    state.counters["start_undo_ms"] = start_undo_seconds / runs * 1e3;
}

// ---------------------------------------------------------------- summary

std::vector<std::string> frame_levels;

bool report_time(const std::string &label, double ms, double bound_ms)
{
    if (ms < 0) {
        printf("%s: not run (bound %g ms)\n", label.c_str(), bound_ms);
        return true;
    }
    const bool met = ms <= bound_ms;
    printf("%s: %.3f ms (bound %g ms)%s\n", label.c_str(), ms, bound_ms, met ? "" : "  MISSED");
    return met;
}

void summarise()
{
    printf("\nEditor (CPU time, median of the repetitions):\n");
    bool met = true;
    for (const std::string &name : frame_levels) {
        const std::string b = "edit/frame/" + name;
        if (counter_median(b, "frame_us") > 0) {
            printf("editor frame %s: %.1f us, its floor %.1f us, the game's floor %.1f us\n",
                   name.c_str(), counter_median(b, "frame_us"), counter_median(b, "floor_us"),
                   counter_median(b, "game_floor_us"));
        }
        met =
            report_ratio("editor frame/its floor " + name, counter_median(b, "frame/floor"), 1.3) &&
            met;
        met = report_ratio("editor frame/the game's floor " + name,
                           counter_median(b, "frame/game_floor"), 1.3) &&
              met;
    }
    const std::string open = "edit/open/65536";
    const std::string save = "edit/save/65536";
    const std::string stroke = "edit/stroke/65536";
    if (counter_median(open, "open_ms") > 0) {
        printf("opening 65536 columns: %.2f ms, reading the files: %.2f ms\n",
               counter_median(open, "open_ms"), counter_median(open, "read_ms"));
    }
    met = report_ratio("open/read 65536 columns", counter_median(open, "open/read"), 3.0) && met;
    if (counter_median(save, "save_ms") > 0) {
        printf("saving 65536 columns: %.2f ms, writing the files: %.2f ms\n",
               counter_median(save, "save_ms"), counter_median(save, "write_ms"));
    }
    met = report_ratio("save/write 65536 columns", counter_median(save, "save/write"), 3.0) && met;
    met = report_time("stroke of 1000 cells", counter_median(stroke, "paint_ms"), 1.0) && met;
    met = report_time("its undo", counter_median(stroke, "undo_ms"), 1.0) && met;
    met =
        report_time("stroke of 1000 starts", counter_median(stroke, "start_paint_ms"), 1.0) && met;
    met = report_time("its undo", counter_median(stroke, "start_undo_ms"), 1.0) && met;
    printf(met ? "All editor bounds met.\n" : "An editor bound was missed.\n");
    remove_dir(scratch_dir());
    if (!met) {
        fflush(stdout);
        _exit(1);
    }
}

// The summary comes after the game's, when the program ends: bench_main knows only the game's
// benchmarks. It is set up once the first editor benchmark runs, after every static object the
// summary reads has been made, so that it runs before any of them is destroyed.
void summarise_at_exit(benchmark::State &)
{
    static const bool once = std::atexit(summarise) == 0;
    (void)once;
}

template <typename Run, typename... Args>
void add(const std::string &name, Run run, Args... args)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run, args...](benchmark::State &state) {
                                     summarise_at_exit(state);
                                     run(state, args...);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        frame_levels.push_back(level_name(n));
        add("edit/frame/" + level_name(n), run_frame, std::string(LEVEL_FILES[n]));
    }
    add("edit/open/65536", run_open);
    add("edit/save/65536", run_save);
    add("edit/stroke/65536", run_stroke);
    return true;
}();

}  // namespace

}  // namespace bench
