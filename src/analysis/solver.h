#ifndef ANALYSIS_SOLVER_H
#define ANALYSIS_SOLVER_H

// The level solver: searches frame by frame for inputs that finish a level, playing it with the
// game's own Level, so what it finds is what the game does. It keeps the best positions of each
// frame (a beam, at most per_cell of them in one cell and per_position with player 0 at one
// spot), valued by their distance to the exit (or to the target cell), by the time left, and by
// the score and the bananas in hand with the weights given.
//
// A search may run on a thread of its own while the main thread goes on, the game and its timer
// included: it shares nothing with other threads but the Level it is given.
// - That Level belongs to the search until it returns. Build and load it on the main thread (its
//   constructor loads media through Allegro); the search itself makes no Allegro call: it
//   silences the level's sounds while it runs and gives them back at the end.
// - The search plays on a clock of its own (every position it goes back to carries its own
//   time), started where the level's clock stands, which it reads once, at the start: a level
//   searched on another thread reads a clock of its own too (Level::clock), not the global ticks
//   that the timer moves. The global ticks is neither read nor written.
// - Enemies come from a pool that each thread keeps for itself (actors/enemy.cpp).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/recording.h"

class Level;

namespace solver {

// The search's own memory in bytes unless the options say otherwise.
const size_t DEFAULT_MEMORY_CAP = size_t(1) << 30;

// What the search reports after each frame it has searched.
struct Report {
    int frame = 0;         // frames searched, after the prefix
    size_t positions = 0;  // positions kept for the next frame
    int best_x = 0;        // player 0 in the most promising of them
    int best_y = 0;
    double time_left = 0.0;  // on its clock
    size_t memory = 0;       // bytes the search holds
};

struct Options {
    // Played first, from the level as given; the search starts where it ends.
    std::vector<recording::Frame> prefix;
    int frames = 1000;        // frames searched after the prefix, at most
    size_t beam = 3000;       // positions kept from one frame to the next
    size_t per_cell = 0;      // of them with player 0 in one cell; 0: a twentieth of the beam
    size_t per_position = 4;  // of them with player 0 at one spot
    int to_col = -1;          // with to_row: aim for this cell instead of the exit, and stop
    int to_row = -1;          // when player 0 is in it (both -1: the exit)
    bool throws = false;      // let player 0 throw bananas (never on a revive tile, and only
                              // when a banana really leaves the hand)
    bool both = false;        // move player 1 with player 0's keys and want both alive
    bool human = false;       // hold left and right at least 2 frames at a time, as a player's
                              // fingers do; jump and fire may be single presses
    double time_weight = 0.5;
    double score_weight = 0.0;
    double banana_weight = 0.0;
    size_t memory_cap = DEFAULT_MEMORY_CAP;  // bytes the search may hold
    // Called on the search's thread after each frame searched, when set.
    std::function<void(const Report &)> on_frame;
};

// Readable from any thread while a search runs.
struct Progress {
    std::atomic<int> frames{0};        // frames searched, after the prefix
    std::atomic<int> best_column{-1};  // the furthest column player 0 has reached
    std::atomic<size_t> memory{0};     // bytes the search holds
};

enum class Outcome {
    FOUND,       // a run that finishes
    NOT_FOUND,   // the frames ran out, or every way died
    MEMORY_CAP,  // the search reached its memory cap
    CANCELLED,   // the cancel flag was set
    BAD_START,   // the options, the prefix or the level leave nothing to search
};

struct Position {
    int x;
    int y;
};

struct Result {
    Outcome outcome = Outcome::BAD_START;
    bool found = false;
    std::string message;  // one line that says what happened, for a person
    // The run, prefix included; when nothing was found, the most promising try, to show where
    // the search got stuck (empty when there was nothing to search).
    std::vector<recording::Frame> frames;
    std::vector<Position> path;  // player 0 after each frame of frames
    int frames_searched = 0;     // how far the search got, after the prefix
    int best_column = -1;        // the furthest column player 0 reached
    uint32_t score = 0;          // at the end of frames
    double time_left = 0.0;
};

// Searches from the level as it is. The level, and the clock it reads, are as given when it
// returns. A set cancel flag ends the search at the next position it tries.
Result solve(Level &level, const Options &options, const std::atomic<bool> *cancel = nullptr,
             Progress *progress = nullptr);

// Whether a frame that returned status finished a run the way the replay tests want it: the level
// complete with player 0 alive, on the ground, with its own look, speed and jump and not stunned
// (alone in play, player 0 is then the one on the exit); with both, player 1 alive too.
bool finished(const Level &level, int status, bool both);

// Slack of a recording: how many of its lines a player may hesitate before and still finish.
struct Slack {
    int pause = 0;     // frames without keys
    int finished = 0;  // runs that still finish
    int lines = 0;     // runs tried, one a line of the recording
};

// Frames the last keys of a recording are held on for in a slack run, so that a run that arrives
// a little later than the recording still counts.
const int SLACK_TAIL = 30;

// Replays the recording from the level as it is, once for every line, with pause frames without
// keys inserted before that line and the last keys held SLACK_TAIL frames longer, and counts the
// runs that finish (finished, without both). The level and its clock are as given when it
// returns; what solve says about threads holds here too.
Slack slack(Level &level, const std::vector<recording::Stretch> &stretches, int pause);

}  // namespace solver

#endif
