// lvlsolve: the level designer's workbench. It plays levels with the game's own Level, so what it
// finds is what the game does.
//
//   lvlsolve show LEVEL
//       The map one row a line, with a column ruler, as the level file gives it.
//   lvlsolve pack < ROWS > LEVEL
//       Fifteen lines of rows, bare or as show prints them (the ruler and the row numbers are
//       left out), into the one-line level file form: a level can be edited as a picture.
//   lvlsolve trace LEVEL RECORDING [--map]
//       Replays a recording from a fresh Level: one line a frame with the inputs, both players
//       and what happened. --map draws player 0's path over the map afterwards.
//   lvlsolve solve LEVEL [--prefix RECORDING] [--frames N] [--beam N] [--per-cell N]
//                        [--per-position N] [--to COL,ROW] [--throw] [--both] [--human]
//                        [--time-weight W] [--score-weight W] [--banana-weight W]
//                        [--memory MIB]
//       Searches frame by frame for inputs that finish the level (analysis/solver.h), after the
//       prefix, within MIB mebibytes of its own (1024 unless given). The whole recording, prefix
//       included, goes to standard output; when nothing is found, the most promising try, to
//       show where it stuck.
//   lvlsolve slack LEVEL RECORDING [--pause K]...
//       For each K (1 and 3 unless given), replays the recording once for every line with K
//       frames without keys before that line, and the last keys held a little longer at the
//       end, and prints "pause K: N of M lines (P %)": how many of those runs still finish.
//
// Every command runs from the working directory, where Level looks for media/ (missing images
// and sounds are simply left out). A command that cannot do its job says why on stderr and exits
// with 1; a wrong command line prints the usage and exits with 2.

#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "analysis/slack.h"
#include "analysis/snapshot.h"
#include "analysis/solver.h"
#include "core/ticks.h"
#include "levelfile/level_reader.h"
#include "world/frame_step.h"
#include "world/level.h"

// The tool's tick counter, which the levels it loads read and nothing here advances: the frames
// it plays run on clocks of their own.
volatile int ticks = 0;

namespace {

const char USAGE[] =
    "usage: lvlsolve show LEVEL\n"
    "       lvlsolve pack < ROWS > LEVEL\n"
    "       lvlsolve trace LEVEL RECORDING [--map]\n"
    "       lvlsolve solve LEVEL [--prefix RECORDING] [--frames N] [--beam N]\n"
    "                      [--per-cell N] [--per-position N] [--to COL,ROW]\n"
    "                      [--throw] [--both] [--human]\n"
    "                      [--time-weight W] [--score-weight W] [--banana-weight W]\n"
    "                      [--memory MIB]\n"
    "       lvlsolve slack LEVEL RECORDING [--pause K]...\n";

// The largest beam and per-cell or per-position count taken: far beyond what a search can hold.
const long MAX_COUNT = 100000000;
// Weights beyond this size would swamp the distance; they are refused as mistakes.
const double MAX_WEIGHT = 1e9;
// The largest memory cap taken, in MiB (1 TiB).
const long MAX_MEMORY_MIB = 1 << 20;
const int MAX_PAUSE = 10000;

int usage_error(const std::string &why)
{
    fprintf(stderr, "lvlsolve: %s\n%s", why.c_str(), USAGE);
    return 2;
}

int failure(const std::string &why)
{
    fprintf(stderr, "lvlsolve: %s\n", why.c_str());
    return 1;
}

// Reads the values of options; the first wrong one is kept in error, and later ones are not
// judged.
class Values {
public:
    // A whole decimal number from min to max.
    long whole(const char *option, const char *text, long min, long max)
    {
        errno = 0;
        char *end = nullptr;
        const long value = strtol(text, &end, 10);
        if (end == text || *end != '\0' || errno == ERANGE || value < min || value > max) {
            wrong(std::string(option) + " wants a whole number from " + std::to_string(min) +
                  " to " + std::to_string(max) + ", not \"" + text + "\"");
            return min;
        }
        return value;
    }

    double weight(const char *option, const char *text)
    {
        char *end = nullptr;
        const double value = strtod(text, &end);
        if (end == text || *end != '\0' || !std::isfinite(value) || std::fabs(value) > MAX_WEIGHT) {
            wrong(std::string(option) + " wants a number from -1e9 to 1e9, not \"" + text + "\"");
            return 0.0;
        }
        return value;
    }

    // "COL,ROW" as two whole numbers; the solver judges whether they name a cell.
    void cell(const char *text, int &col, int &row)
    {
        const char *comma = strchr(text, ',');
        if (comma == nullptr) {
            wrong(std::string("--to wants COL,ROW, not \"") + text + "\"");
            return;
        }
        const std::string first(text, comma);
        col = static_cast<int>(whole("--to", first.c_str(), 0, INT_MAX));
        row = static_cast<int>(whole("--to", comma + 1, 0, INT_MAX));
    }

    void wrong(const std::string &why)
    {
        if (error.empty()) {
            error = why;
        }
    }

    std::string error;
};

bool start_allegro()
{
    // No display is needed: nothing is drawn, and images only need to load (or not).
    return install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
}

int frame(Level &level, const recording::Frame &inputs, int &trace_clock)
{
    int words[2] = {inputs.first, inputs.second};
    return step_frame(level, words, trace_clock);
}

// The rows that the reads of a level file gave, through the game's level reader: it opens the
// file once and refuses a FIFO, a device or a directory without waiting. False when the file
// could not be read at all.
bool read_rows(const char *path, std::vector<std::string> &rows, std::string &listed)
{
    level_reader::LevelData data = level_reader::read_level(path);
    if (!data.level_read) {
        return false;
    }
    rows.assign(std::make_move_iterator(data.rows),
                std::make_move_iterator(data.rows + data.rows_read));
    listed = std::move(data.listed);
    return true;
}

// A fresh level loaded from the file as the game loads it, from what one read of it gave.
bool load_level(Level &level, const char *path)
{
    std::vector<std::string> rows;
    std::string listed;
    if (!read_rows(path, rows, listed)) {
        return false;
    }
    level.load_rows(std::move(rows), listed, path);
    return true;
}

// ---------------------------------------------------------------- show and pack

// The rows as the file holds them, markers included, each after its number, under a ruler of
// column numbers (tens above ones).
int show(const char *path)
{
    std::vector<std::string> rows;
    std::string listed;
    if (!read_rows(path, rows, listed)) {
        return failure(std::string("cannot read ") + path);
    }
    size_t width = 0;
    for (const std::string &r : rows) {
        width = std::max(width, r.size());
    }
    std::string tens = "   ";
    std::string ones = "   ";
    for (size_t c = 0; c < width; ++c) {
        tens += c % 10 == 0 ? static_cast<char>('0' + c / 10 % 10) : ' ';
        ones += static_cast<char>('0' + c % 10);
    }
    printf("%s\n%s\n", tens.c_str(), ones.c_str());
    for (size_t r = 0; r < rows.size(); ++r) {
        printf("%2zu %s\n", r, rows[r].c_str());
    }
    return 0;
}

// Reads rows as show prints them (ruler lines, which start with three spaces, and blank lines
// are skipped; a row number in front is taken off) or bare, and writes the level file form.
int pack()
{
    std::string line;
    int rows = 0;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line.compare(0, 3, "   ") == 0) {
            continue;
        }
        size_t start = line.find_first_not_of(' ');
        size_t digits = start;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
            ++digits;
        }
        if (digits > start && digits < line.size() && line[digits] == ' ') {
            line.erase(0, digits + 1);
        }
        std::cout << line << '|';
        ++rows;
    }
    std::cout << '\n';
    if (rows != MAP_ROWS) {
        return failure(std::to_string(rows) + " rows read, a level has " +
                       std::to_string(MAP_ROWS));
    }
    return 0;
}

// ---------------------------------------------------------------- trace

std::string player_text(const Player &p)
{
    char text[80];
    snprintf(text, sizeof text, "%s(%d,%d)%s%s", p.alive ? "" : "dead", p.x, p.y,
             p.in_air ? "^" : "_", p.bananized ? "*" : "");
    return text;
}

std::string events_of(const Snapshot &before, const Level &level, int status)
{
    std::string events;
    for (int p = 0; p < 2; ++p) {
        const Player &was = before.players[p];
        const Player &now = level.players[p];
        const std::string who = " p" + std::to_string(p);
        if (was.alive && !now.alive) {
            events += who + " died";
        }
        if (!was.alive && now.alive) {
            events += who + " joined";
        }
        if (now.banana_count > was.banana_count && now.alive == was.alive) {
            events += who + " picked up";
        }
        if (now.banana_count < was.banana_count && now.alive == was.alive) {
            events += who + " threw";
        }
        if (now.bananized && !was.bananized) {
            events += who + " stunned";
        }
        if (now.img != was.img) {
            events += who + " looks like '" + std::string(1, now.img) + "'";
        }
    }
    if (level.enemies.size() < before.enemies.size()) {
        events += " an enemy died";
    }
    if (status == LEVEL_COMPLETE) {
        events += " LEVEL COMPLETE";
    } else if (status == GAME_OVER) {
        events += " GAME OVER";
    }
    return events;
}

int trace(const char *path, const char *recording_path, bool with_map)
{
    std::vector<recording::Frame> frames;
    std::string error;
    if (!recording::load(recording_path, frames, error)) {
        return failure(error);
    }
    Level level;
    if (!load_level(level, path)) {
        return failure(std::string("cannot read ") + path);
    }
    std::vector<std::string> map(level.rows, level.rows + MAP_ROWS);

    // The trace plays on a clock of its own, from where the level was loaded.
    int trace_clock = level.clock.now();
    int status = PLAY_ON;
    size_t i = 0;
    for (; i < frames.size() && status == PLAY_ON; ++i) {
        const Snapshot before = Snapshot::take(level);
        status = frame(level, frames[i], trace_clock);
        printf("%4zu %-5s p0 %-18s p1 %-22s score %u time %.2f%s\n", i + 1,
               recording::keys_of(frames[i]).c_str(), player_text(level.players[0]).c_str(),
               player_text(level.players[1]).c_str(), level.score, level.time_left,
               events_of(before, level, status).c_str());
        const Player &p0 = level.players[0];
        const int row = p0.y / TILE_SIZE;
        const int col = p0.x / TILE_SIZE;
        if (row >= 0 && row < MAP_ROWS && col >= 0 && static_cast<size_t>(col) < map[row].size()) {
            map[row][col] = '*';
        }
    }
    if (i < frames.size()) {
        printf("the recording goes on for %zu frames after the end\n", frames.size() - i);
    }
    if (with_map) {
        for (const std::string &row : map) {
            printf("%s\n", row.c_str());
        }
    }
    return status == LEVEL_COMPLETE && i == frames.size() ? 0 : 1;
}

// ---------------------------------------------------------------- solve

struct SolveArgs {
    const char *level = nullptr;
    const char *prefix = nullptr;
    solver::Options options;
};

SolveArgs parse_solve(int argc, char **argv, Values &values)
{
    SolveArgs args;
    solver::Options &o = args.options;
    args.level = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--throw") {
            o.throws = true;
            continue;
        }
        if (arg == "--both") {
            o.both = true;
            continue;
        }
        if (arg == "--human") {
            o.human = true;
            continue;
        }
        if (i + 1 >= argc) {
            values.wrong("unknown option or missing value: " + arg);
            break;
        }
        const char *name = argv[i];
        const char *value = argv[++i];
        if (arg == "--prefix") {
            args.prefix = value;
        } else if (arg == "--frames") {
            o.frames = static_cast<int>(values.whole(name, value, 1, recording::MAX_FRAMES));
        } else if (arg == "--beam") {
            o.beam = static_cast<size_t>(values.whole(name, value, 1, MAX_COUNT));
        } else if (arg == "--per-cell") {
            o.per_cell = static_cast<size_t>(values.whole(name, value, 0, MAX_COUNT));
        } else if (arg == "--per-position") {
            o.per_position = static_cast<size_t>(values.whole(name, value, 1, MAX_COUNT));
        } else if (arg == "--to") {
            values.cell(value, o.to_col, o.to_row);
        } else if (arg == "--time-weight") {
            o.time_weight = values.weight(name, value);
        } else if (arg == "--score-weight") {
            o.score_weight = values.weight(name, value);
        } else if (arg == "--banana-weight") {
            o.banana_weight = values.weight(name, value);
        } else if (arg == "--memory") {
            o.memory_cap = static_cast<size_t>(values.whole(name, value, 1, MAX_MEMORY_MIB)) << 20;
        } else {
            values.wrong("unknown option: " + arg);
        }
    }
    return args;
}

int solve(SolveArgs &args)
{
    if (args.prefix != nullptr) {
        std::string error;
        if (!recording::load(args.prefix, args.options.prefix, error)) {
            return failure(error);
        }
    }
    Level level;
    if (!load_level(level, args.level)) {
        return failure(std::string("cannot read ") + args.level);
    }
    const size_t prefix_frames = args.options.prefix.size();
    args.options.on_frame = [prefix_frames](const solver::Report &report) {
        if (report.frame % 50 == 0) {
            fprintf(stderr, "frame %zu: %zu positions, best at (%d,%d), %.1f s left\n",
                    report.frame + prefix_frames, report.positions, report.best_x, report.best_y,
                    report.time_left);
        }
    };
    const solver::Result result = solver::solve(level, args.options);
    if (result.outcome == solver::Outcome::BAD_START) {
        return failure(result.message);
    }
    if (!result.found) {
        fprintf(stderr, "lvlsolve: %s; the best try so far follows\n", result.message.c_str());
    }
    fprintf(stderr, "%s: %zu frames (%zu searched), score %u, %.2f s left\n",
            result.found ? "found" : "best try", result.frames.size(),
            result.frames.size() - prefix_frames, result.score, result.time_left);
    printf("%s", recording::format(result.frames).c_str());
    return result.found ? 0 : 1;
}

// ---------------------------------------------------------------- slack

std::vector<int> parse_pauses(int argc, char **argv, Values &values)
{
    std::vector<int> pauses;
    for (int i = 4; i < argc; i += 2) {
        if (strcmp(argv[i], "--pause") != 0 || i + 1 >= argc) {
            values.wrong(std::string("unknown option or missing value: ") + argv[i]);
            break;
        }
        pauses.push_back(static_cast<int>(values.whole("--pause", argv[i + 1], 0, MAX_PAUSE)));
    }
    if (pauses.empty()) {
        pauses = slack::default_pauses();
    }
    return pauses;
}

int measure_slack(char **argv, const std::vector<int> &pauses)
{
    std::vector<recording::Stretch> stretches;
    std::string error;
    if (!recording::load(argv[3], stretches, error)) {
        return failure(error);
    }
    if (stretches.empty()) {
        return failure(std::string(argv[3]) + ": the recording holds no frames");
    }
    Level level;
    if (!load_level(level, argv[2])) {
        return failure(std::string("cannot read ") + argv[2]);
    }
    for (const solver::Slack &count : slack::measure(level, stretches, pauses)) {
        printf("%s\n", slack::line(count).c_str());
    }
    return 0;
}

int run(int argc, char **argv)
{
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        printf("%s", USAGE);
        return 0;
    }
    if (command == "pack" && argc == 2) {
        return pack();
    }
    if (command == "show" && argc == 3) {
        return show(argv[2]);
    }
    const bool traced =
        command == "trace" && (argc == 4 || (argc == 5 && strcmp(argv[4], "--map") == 0));
    const bool solved = command == "solve" && argc >= 3;
    const bool slacked = command == "slack" && argc >= 4;
    if (!traced && !solved && !slacked) {
        return usage_error(command.empty() ? "no command given"
                                           : "cannot make out the command line");
    }
    Values values;
    SolveArgs args;
    std::vector<int> pauses;
    if (solved) {
        args = parse_solve(argc, argv, values);
    } else if (slacked) {
        pauses = parse_pauses(argc, argv, values);
    }
    if (!values.error.empty()) {
        return usage_error(values.error);
    }
    if (!start_allegro()) {
        return failure("cannot start Allegro");
    }
    if (traced) {
        return trace(argv[2], argv[3], argc == 5);
    }
    return solved ? solve(args) : measure_slack(argv, pauses);
}

}  // namespace

int main(int argc, char **argv)
{
    // The library throws nothing of its own, but the standard library may (memory above all).
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        return failure("out of memory");
    } catch (const std::exception &error) {
        return failure(error.what());
    }
}
END_OF_MAIN()
