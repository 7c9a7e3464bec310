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
//                        [--per-position N] [--to COL,ROW] [--throw] [--both]
//                        [--time-weight W] [--score-weight W] [--banana-weight W]
//       Searches frame by frame for inputs that finish the level (the exit reached by player 0
//       standing on the ground, with its own look and not stunned), after the prefix. It keeps
//       the best positions of each frame (a beam, at most --per-cell of them in one cell and
//       --per-position with player 0 at one spot), valued by their distance to the exit (or to
//       the cell of --to, where the search then stops), by the time left, and by the score and
//       the bananas in hand with the weights given. --throw lets it throw bananas (never on a
//       revive tile, and only when a throw really leaves the hand); --both moves player 1 with
//       player 0's keys and wants both alive. The whole recording, prefix included, goes to
//       standard output; when nothing is found, the most promising try, to show where it stuck.
//
// Every command runs from the working directory, where Level looks for media/ (missing images
// and sounds are simply left out).

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/helper.h"
#include "snapshot.h"
#include "world/level.h"
#include "world/recording.h"

namespace {

int usage()
{
    fprintf(stderr,
            "usage: lvlsolve show LEVEL\n"
            "       lvlsolve pack < ROWS > LEVEL\n"
            "       lvlsolve trace LEVEL RECORDING [--map]\n"
            "       lvlsolve solve LEVEL [--prefix RECORDING] [--frames N] [--beam N]\n"
            "                      [--per-cell N] [--per-position N] [--to COL,ROW]\n"
            "                      [--throw] [--both]\n"
            "                      [--time-weight W] [--score-weight W] [--banana-weight W]\n");
    return 2;
}

bool start_allegro()
{
    // No display is needed: nothing is drawn, and images only need to load (or not).
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "lvlsolve: cannot start Allegro\n");
        return false;
    }
    set_color_depth(24);
    return true;
}

int frame(Level &level, const recording::Frame &inputs)
{
    ticks = ticks + FRAME_TICKS;
    int words[2] = {inputs.first, inputs.second};
    return level.update(words);
}

// ---------------------------------------------------------------- show and pack

// The rows as the file holds them, markers included, each after its number, under a ruler of
// column numbers (tens above ones).
int show(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fprintf(stderr, "lvlsolve: cannot read %s\n", path);
        return 1;
    }
    std::vector<std::string> rows;
    std::string row;
    while (rows.size() < static_cast<size_t>(MAP_ROWS) && std::getline(file, row, '|')) {
        rows.push_back(row);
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
        fprintf(stderr, "lvlsolve: %d rows read, a level has %d\n", rows, MAP_ROWS);
        return 1;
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

int trace(const char *path, const char *recording_path, bool with_map)
{
    std::vector<recording::Frame> frames;
    std::string error;
    if (!recording::load(recording_path, frames, error)) {
        fprintf(stderr, "lvlsolve: %s\n", error.c_str());
        return 1;
    }
    Level level;
    level.load_level(path);
    std::vector<std::string> map(level.rows, level.rows + MAP_ROWS);

    int status = PLAY_ON;
    size_t i = 0;
    for (; i < frames.size() && status == PLAY_ON; ++i) {
        const Snapshot before = Snapshot::take(level);
        status = frame(level, frames[i]);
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
        printf("%4zu %-5s p0 %-18s p1 %-22s score %u time %.2f%s\n", i + 1,
               recording::keys_of(frames[i]).c_str(), player_text(level.players[0]).c_str(),
               player_text(level.players[1]).c_str(), level.score, level.time_left, events.c_str());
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

struct SolveOptions {
    const char *level = nullptr;
    const char *prefix = nullptr;
    int frames = 1000;
    size_t beam = 3000;
    size_t per_cell = 0;  // 0: a twentieth of the beam
    size_t per_position = 4;
    int to_col = -1;
    int to_row = -1;
    bool throws = false;
    bool both = false;
    double time_weight = 0.5;
    double score_weight = 0.0;
    double banana_weight = 0.0;
};

// One move of the search: the frames it leads to are remembered as (parent, inputs) per frame.
struct Step {
    int parent;
    recording::Frame inputs;
};

struct Candidate {
    Snapshot snapshot;
    int step;
    double value;
};

bool finished_well(const Level &level, bool both)
{
    const Player &p = level.players[0];
    const bool own_self = p.alive && !p.in_air && p.img == IMG_PLAYER && p.speed == p.base_speed &&
                          p.jump == p.base_jump && !p.bananized;
    return own_self && (!both || level.players[1].alive);
}

std::vector<recording::Frame> choices(const Level &level, const SolveOptions &options)
{
    static const int MOVES[] = {
        0, INPUT_LEFT, INPUT_RIGHT, INPUT_JUMP, INPUT_JUMP | INPUT_LEFT, INPUT_JUMP | INPUT_RIGHT};
    std::vector<recording::Frame> result;
    for (int move : MOVES) {
        result.emplace_back(move, options.both ? move : 0);
    }
    const Player &p = level.players[0];
    if (options.throws && p.banana_count > 0 && p.last_throw + 50 < ticks + FRAME_TICKS) {
        // Never fire on a revive tile: that would bring player 1 in.
        char env[3][3];
        level.get_env(env, p.x, p.y);
        if (env[1][1] != TILE_REVIVE) {
            for (int move : {0, INPUT_LEFT, INPUT_RIGHT}) {
                result.emplace_back(move | INPUT_FIRE, options.both ? move : 0);
            }
        }
    }
    return result;
}

int solve(const SolveOptions &options)
{
    Level level;
    level.load_level(options.level);

    std::vector<recording::Frame> prefix;
    if (options.prefix != nullptr) {
        std::string error;
        if (!recording::load(options.prefix, prefix, error)) {
            fprintf(stderr, "lvlsolve: %s\n", error.c_str());
            return 1;
        }
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (frame(level, prefix[i]) != PLAY_ON) {
                fprintf(stderr, "lvlsolve: the prefix ends the level at frame %zu\n", i + 1);
                return 1;
            }
        }
    }

    // The target: the cell of --to, or else the first exit tile.
    int target_x = 0;
    int target_y = 0;
    bool found_target = options.to_col >= 0;
    if (found_target) {
        target_x = options.to_col * TILE_SIZE + TILE_SIZE / 2;
        target_y = options.to_row * TILE_SIZE + TILE_SIZE / 2;
    }
    for (int r = 0; r < MAP_ROWS && !found_target; ++r) {
        const size_t c = level.rows[r].find(TILE_EXIT);
        if (c != std::string::npos) {
            target_x = static_cast<int>(c) * TILE_SIZE + TILE_SIZE / 2;
            target_y = r * TILE_SIZE + TILE_SIZE / 2;
            found_target = true;
        }
    }
    if (!found_target) {
        fprintf(stderr, "lvlsolve: no exit to aim for\n");
        return 1;
    }

    const size_t per_cell = options.per_cell > 0 ? options.per_cell : options.beam / 20 + 1;
    std::vector<Step> steps;
    std::vector<Candidate> beam;
    beam.push_back({Snapshot::take(level), -1, 0.0});
    int solution = -1;

    for (int depth = 0; depth < options.frames && solution < 0 && !beam.empty(); ++depth) {
        std::vector<Candidate> next;
        std::unordered_set<uint64_t> seen;
        for (const Candidate &from : beam) {
            from.snapshot.restore(level);
            for (const recording::Frame &inputs : choices(level, options)) {
                from.snapshot.restore(level);
                const int status = frame(level, inputs);
                const bool to_cell = options.to_col >= 0 &&
                                     level.players[0].x / TILE_SIZE == options.to_col &&
                                     level.players[0].y / TILE_SIZE == options.to_row;
                if ((status == LEVEL_COMPLETE && options.to_col < 0) || to_cell) {
                    if (finished_well(level, options.both)) {
                        steps.push_back({from.step, inputs});
                        solution = static_cast<int>(steps.size()) - 1;
                        break;
                    }
                    continue;
                }
                if (status != PLAY_ON || !level.players[0].alive ||
                    (options.both && !level.players[1].alive)) {
                    continue;
                }
                Snapshot after = Snapshot::take(level);
                if (!seen.insert(after.fingerprint()).second) {
                    continue;
                }
                const Player &p = level.players[0];
                const double distance = std::abs(p.x - target_x) + 0.5 * std::abs(p.y - target_y);
                steps.push_back({from.step, inputs});
                next.push_back({std::move(after), static_cast<int>(steps.size()) - 1,
                                -distance + options.time_weight * level.time_left +
                                    options.score_weight * level.score +
                                    options.banana_weight * p.banana_count});
            }
            if (solution >= 0) {
                break;
            }
        }
        std::stable_sort(next.begin(), next.end(),
                         [](const Candidate &a, const Candidate &b) { return a.value > b.value; });
        // Keep the best, but no more than a few from each cell, so that slower ways (waiting for
        // an enemy to pass) are not all pushed out by ways that rush into trouble.
        // The same goes for one position of the player reached with the enemies elsewhere.
        std::map<std::pair<int, int>, size_t> per;
        std::map<std::vector<int>, size_t> per_player;
        beam.clear();
        for (Candidate &c : next) {
            const Player &p = c.snapshot.players[0];
            size_t &count = per[{p.x / TILE_SIZE, p.y / TILE_SIZE}];
            size_t &same = per_player[{p.x, p.y, p.vel_y, p.in_air, p.banana_count, p.bananized,
                                       c.snapshot.players[1].x, c.snapshot.players[1].y}];
            if (count >= per_cell || same >= options.per_position) {
                continue;
            }
            ++count;
            ++same;
            beam.push_back(std::move(c));
            if (beam.size() >= options.beam) {
                break;
            }
        }
        if (depth % 50 == 49 && !beam.empty()) {
            const Player &best = beam.front().snapshot.players[0];
            fprintf(stderr, "frame %d: %zu positions, best at (%d,%d), %.1f s left\n",
                    depth + 1 + static_cast<int>(prefix.size()), beam.size(), best.x, best.y,
                    beam.front().snapshot.time_left);
        }
    }
    const bool found_way = solution >= 0;
    if (!found_way) {
        // Hand out the most promising position of the last frame, to show where it got stuck.
        fprintf(stderr, "lvlsolve: no way found; the best try so far follows\n");
        if (beam.empty()) {
            return 1;
        }
        solution = beam.front().step;
        beam.front().snapshot.restore(level);
    }

    std::vector<recording::Frame> found;
    for (int s = solution; s >= 0; s = steps[s].parent) {
        found.push_back(steps[s].inputs);
    }
    std::reverse(found.begin(), found.end());
    std::vector<recording::Frame> all = prefix;
    all.insert(all.end(), found.begin(), found.end());
    fprintf(stderr, "found: %zu frames (%zu searched), score %u, %.2f s left\n", all.size(),
            found.size(), level.score, level.time_left);
    printf("%s", recording::format(all).c_str());
    return found_way ? 0 : 1;
}

bool parse_solve(int argc, char **argv, SolveOptions &options)
{
    options.level = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--prefix" && has_value) {
            options.prefix = argv[++i];
        } else if (arg == "--frames" && has_value) {
            options.frames = atoi(argv[++i]);
        } else if (arg == "--beam" && has_value) {
            options.beam = static_cast<size_t>(atol(argv[++i]));
        } else if (arg == "--per-cell" && has_value) {
            options.per_cell = static_cast<size_t>(atol(argv[++i]));
        } else if (arg == "--per-position" && has_value) {
            options.per_position = static_cast<size_t>(atol(argv[++i]));
        } else if (arg == "--to" && has_value) {
            if (sscanf(argv[++i], "%d,%d", &options.to_col, &options.to_row) != 2) {
                return false;
            }
        } else if (arg == "--time-weight" && has_value) {
            options.time_weight = atof(argv[++i]);
        } else if (arg == "--score-weight" && has_value) {
            options.score_weight = atof(argv[++i]);
        } else if (arg == "--banana-weight" && has_value) {
            options.banana_weight = atof(argv[++i]);
        } else if (arg == "--throw") {
            options.throws = true;
        } else if (arg == "--both") {
            options.both = true;
        } else {
            return false;
        }
    }
    return options.beam > 0 && options.frames > 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    if (command == "pack" && argc == 2) {
        return pack();
    }
    if (command == "show" && argc == 3) {
        return show(argv[2]);
    }
    if (!start_allegro()) {
        return 1;
    }
    if (command == "trace" && (argc == 4 || (argc == 5 && strcmp(argv[4], "--map") == 0))) {
        return trace(argv[2], argv[3], argc == 5);
    }
    SolveOptions options;
    if (command == "solve" && argc >= 3 && parse_solve(argc, argv, options)) {
        return solve(options);
    }
    return usage();
}
END_OF_MAIN()
