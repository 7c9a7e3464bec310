#include "analysis/solver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "analysis/snapshot.h"
#include "core/ticks.h"
#include "levelfile/level_reader.h"
#include "world/frame_step.h"
#include "world/level.h"

namespace solver {

namespace {

const int MOVES[] = {
    0, INPUT_LEFT, INPUT_RIGHT, INPUT_JUMP, INPUT_JUMP | INPUT_LEFT, INPUT_JUMP | INPUT_RIGHT};
const int THROW_MOVES[] = {0, INPUT_LEFT, INPUT_RIGHT};
const int SIDEWAYS = INPUT_LEFT | INPUT_RIGHT;

// Bytes an entry of the counts by cell and by spot takes when the beam is chosen, with the
// allocator's overhead; a child weighed makes at most one of each.
const size_t COUNT_ENTRY_BYTES = 96;

// The last column whose centre a position can hold: the level reader keeps no more.
const int MAX_COLUMN = static_cast<int>(level_reader::MAX_ROW_CELLS - 1);

// One move of the search: the frames it leads to are remembered as (parent, inputs) per frame.
struct Step {
    int parent;
    recording::Frame inputs;
};

// A position kept from one frame to the next.
struct Candidate {
    Snapshot snapshot;
    int step;
    int last_input;  // player 0's word in the frame that led here
    int pending;     // with human input: the sideways key pressed for one frame only so far
};

// A position one frame on from a candidate, before it is chosen: small, so that every way tried
// can be weighed before any is copied.
struct Child {
    size_t parent;  // in the beam
    recording::Frame inputs;
    double value;
    int x0, y0, vel_y0, in_air0, bananas0, bananized0;  // player 0
    int x1, y1;                                         // player 1
};

// The fingerprints of the positions reached in one frame, so that each is weighed once: an open
// hash table that keeps its memory from frame to frame.
class SeenSet {
public:
    // True when the key was not in the set yet.
    bool insert(uint64_t key)
    {
        if (key == 0) {
            const bool first = !has_zero_;
            has_zero_ = true;
            return first;
        }
        if ((count_ + 1) * 2 > slots_.size()) {
            grow();
        }
        const size_t mask = slots_.size() - 1;
        for (size_t i = static_cast<size_t>(mix(key)) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) {
                return false;
            }
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++count_;
                return true;
            }
        }
    }

    void clear()
    {
        std::fill(slots_.begin(), slots_.end(), 0);
        count_ = 0;
        has_zero_ = false;
    }

    size_t bytes() const { return slots_.capacity() * sizeof(uint64_t); }
    // What the next insert may add to bytes().
    size_t next_growth() const
    {
        return (count_ + 1) * 2 > slots_.size() ? std::max<size_t>(slots_.size(), 1024) * 2 * 8 : 0;
    }

private:
    static uint64_t mix(uint64_t key) { return (key ^ (key >> 29)) * 0xBF58476D1CE4E5B9ull; }

    void grow()
    {
        std::vector<uint64_t> old(std::max<size_t>(slots_.size(), 1024) * 2, 0);
        old.swap(slots_);
        count_ = 0;
        for (uint64_t key : old) {
            if (key != 0) {
                insert(key);
            }
        }
    }

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
    bool has_zero_ = false;
};

// The inputs a position may be left with: the six moves and, at most, three throws.
struct Choices {
    recording::Frame inputs[9];
    int count = 0;
    const recording::Frame *begin() const { return inputs; }
    const recording::Frame *end() const { return inputs + count; }
};

struct CellKey {
    int col;
    int row;
    bool operator==(const CellKey &o) const { return col == o.col && row == o.row; }
};

struct SpotKey {
    int values[8];
    bool operator==(const SpotKey &o) const { return std::equal(values, values + 8, o.values); }
};

struct KeyHash {
    size_t operator()(const CellKey &k) const
    {
        return std::hash<uint64_t>()(static_cast<uint64_t>(static_cast<uint32_t>(k.col)) << 32 |
                                     static_cast<uint32_t>(k.row));
    }
    size_t operator()(const SpotKey &k) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int v : k.values) {
            h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

int play_frame(Level &level, const recording::Frame &inputs, int &search_clock)
{
    int words[2] = {inputs.first, inputs.second};
    return step_frame(level, words, search_clock);
}

bool own_self(const Player &p)
{
    return p.alive && !p.in_air && p.img == IMG_PLAYER && p.speed == p.base_speed &&
           p.jump == p.base_jump && !p.bananized;
}

bool finished_well(const Level &level, bool both)
{
    return own_self(level.players[0]) && (!both || level.players[1].alive);
}

// Sounds off while the search plays: no Allegro call from its thread, and nothing to hear.
class Silence {
public:
    explicit Silence(Level &level) : level_(level), listener_(std::move(level.sound_listener))
    {
        level.sound_listener = nullptr;
        std::copy(level.sound_id, level.sound_id + SOUND_IDS, ids_);
        std::fill(level.sound_id, level.sound_id + SOUND_IDS, -1);
    }
    ~Silence()
    {
        std::copy(ids_, ids_ + SOUND_IDS, level_.sound_id);
        level_.sound_listener = std::move(listener_);
    }
    Silence(const Silence &) = delete;
    Silence &operator=(const Silence &) = delete;

private:
    static const int SOUND_IDS = sizeof(Level::sound_id) / sizeof(int);
    Level &level_;
    std::function<void(int)> listener_;
    int ids_[SOUND_IDS];
};

// The search plays on a clock of its own, started where the level's clock stands, which is read
// only here: it writes no counter that anyone else reads, so the game may run and its timer tick
// while a search does. The level reads its own clock again when the search ends.
class OwnClock {
public:
    explicit OwnClock(Level &level)
        : search_clock(level.clock.now()), level_(level), given_(level.clock)
    {
        level.clock = Clock(search_clock);
    }
    ~OwnClock() { level_.clock = given_; }
    OwnClock(const OwnClock &) = delete;
    OwnClock &operator=(const OwnClock &) = delete;

    int search_clock;

private:
    Level &level_;
    const Clock given_;
};

class Search {
public:
    Search(Level &level, int &search_clock, const Options &options, const std::atomic<bool> *cancel,
           Progress *progress)
        : level_(level),
          search_clock_(search_clock),
          options_(options),
          cancel_(cancel),
          progress_(progress),
          per_cell_(options.per_cell > 0 ? options.per_cell : options.beam / 20 + 1)
    {
    }

    Result run();

private:
    bool check_options(Result &result) const;
    bool find_target(Result &result);
    void start_beam();
    // One frame deeper; false when the search ends here, with the outcome set.
    bool deepen(int depth, Result &result);
    bool try_children(Result &result);
    bool choose(Result &result);
    Choices choices(const Candidate &from) const;
    double value_of() const;
    bool over_cap(size_t more) const;
    size_t held() const;
    void note_column(int x);
    void finish(Result &result, int step);
    std::string how_far(const Result &result) const;

    Level &level_;
    int &search_clock_;
    const Options &options_;
    const std::atomic<bool> *cancel_;
    Progress *progress_;
    const size_t per_cell_;

    int target_x_ = 0;
    int target_y_ = 0;
    std::vector<Step> steps_;
    std::vector<Candidate> beam_;
    std::vector<Candidate> next_;
    size_t beam_bytes_ = 0;
    size_t next_bytes_ = 0;
    std::vector<Child> children_;  // of the frame being searched; its memory kept for the next
    SeenSet seen_;
    int solution_ = -1;
    int best_column_ = -1;
};

bool Search::check_options(Result &result) const
{
    const size_t longest =
        recording::MAX_FRAMES - std::min(options_.prefix.size(), recording::MAX_FRAMES);
    std::string wrong;
    if (options_.frames < 1 || static_cast<size_t>(options_.frames) > longest) {
        wrong = "the frames to search must be from 1 to " + std::to_string(longest);
    } else if (options_.beam < 1) {
        wrong = "the beam must keep at least one position";
    } else if ((options_.to_col < 0) != (options_.to_row < 0) || options_.to_col > MAX_COLUMN ||
               options_.to_row >= MAP_ROWS) {
        wrong = "the target cell must be a column from 0 to " + std::to_string(MAX_COLUMN) +
                " and a row from 0 to " + std::to_string(MAP_ROWS - 1);
    }
    result.message = wrong;
    return wrong.empty();
}

// The target: the cell of to_col, to_row, or else the first exit tile.
bool Search::find_target(Result &result)
{
    if (options_.to_col >= 0) {
        target_x_ = options_.to_col * TILE_SIZE + TILE_SIZE / 2;
        target_y_ = options_.to_row * TILE_SIZE + TILE_SIZE / 2;
        return true;
    }
    for (int r = 0; r < MAP_ROWS; ++r) {
        const size_t c = level_.rows[r].find(TILE_EXIT);
        if (c != std::string::npos && c <= static_cast<size_t>(MAX_COLUMN)) {
            target_x_ = static_cast<int>(c) * TILE_SIZE + TILE_SIZE / 2;
            target_y_ = r * TILE_SIZE + TILE_SIZE / 2;
            return true;
        }
    }
    result.message = "no exit to aim for";
    return false;
}

void Search::start_beam()
{
    const std::vector<recording::Frame> &prefix = options_.prefix;
    int last = prefix.empty() ? 0 : prefix.back().first;
    int before = prefix.size() < 2 ? 0 : prefix[prefix.size() - 2].first;
    const int pending = options_.human ? last & SIDEWAYS & ~before : 0;
    beam_.push_back({Snapshot::take(level_), -1, last, pending});
    beam_bytes_ = beam_.back().snapshot.bytes();
    note_column(level_.players[0].x);
}

Choices Search::choices(const Candidate &from) const
{
    Choices result;
    const auto add = [&](int move) {
        // A sideways key pressed one frame ago stays down for a second one.
        if ((move & from.pending) == from.pending) {
            result.inputs[result.count++] = {move, options_.both ? move & ~INPUT_FIRE : 0};
        }
    };
    for (int move : MOVES) {
        add(move);
    }
    const Player &p = from.snapshot.players[0];
    if (options_.throws && p.banana_count > 0 &&
        p.last_throw + THROW_SPACING < from.snapshot.tick + FRAME_TICKS) {
        // Never fire on a revive tile: that would bring player 1 in.
        char env[3][3];
        level_.get_env(env, p.x, p.y);
        if (env[1][1] != TILE_REVIVE) {
            for (int move : THROW_MOVES) {
                add(move | INPUT_FIRE);
            }
        }
    }
    return result;
}

double Search::value_of() const
{
    const Player &p = level_.players[0];
    const double distance = std::abs(static_cast<double>(p.x) - target_x_) +
                            0.5 * std::abs(static_cast<double>(p.y) - target_y_);
    return -distance + options_.time_weight * level_.time_left +
           options_.score_weight * level_.score + options_.banana_weight * p.banana_count;
}

size_t Search::held() const
{
    return beam_bytes_ + next_bytes_ + children_.capacity() * sizeof(Child) +
           children_.size() * 2 * COUNT_ENTRY_BYTES + seen_.bytes() +
           steps_.capacity() * sizeof(Step);
}

bool Search::over_cap(size_t more) const
{
    return held() + more > options_.memory_cap;
}

void Search::note_column(int x)
{
    const int column = x / TILE_SIZE;
    if (column > best_column_) {
        best_column_ = column;
        if (progress_) {
            progress_->best_column = column;
        }
    }
}

// Every way one frame on from every kept position, weighed. False when the search ends here.
bool Search::try_children(Result &result)
{
    for (size_t b = 0; b < beam_.size(); ++b) {
        const Candidate &from = beam_[b];
        for (const recording::Frame &inputs : choices(from)) {
            if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
                result.outcome = Outcome::CANCELLED;
                return false;
            }
            from.snapshot.restore(level_, search_clock_);
            const int status = play_frame(level_, inputs, search_clock_);
            const Player &p0 = level_.players[0];
            const Player &p1 = level_.players[1];
            const bool to_cell = options_.to_col >= 0 && p0.x / TILE_SIZE == options_.to_col &&
                                 p0.y / TILE_SIZE == options_.to_row;
            if ((status == LEVEL_COMPLETE && options_.to_col < 0) || to_cell) {
                if (finished_well(level_, options_.both)) {
                    steps_.push_back({from.step, inputs});
                    solution_ = static_cast<int>(steps_.size()) - 1;
                    result.outcome = Outcome::FOUND;
                    return false;
                }
                continue;
            }
            if (status != PLAY_ON || !p0.alive || (options_.both && !p1.alive)) {
                continue;
            }
            const int pending = options_.human ? inputs.first & SIDEWAYS & ~from.last_input : 0;
            const uint64_t key = Snapshot::fingerprint_of(level_) +
                                 static_cast<uint64_t>(pending) * 0x9E3779B97F4A7C15ull;
            const size_t growth = children_.size() < children_.capacity()
                                      ? 0
                                      : std::max<size_t>(children_.capacity(), 64) * sizeof(Child);
            if (over_cap(growth + 2 * COUNT_ENTRY_BYTES + seen_.next_growth())) {
                result.outcome = Outcome::MEMORY_CAP;
                return false;
            }
            if (!seen_.insert(key)) {
                continue;
            }
            children_.push_back({b, inputs, value_of(), p0.x, p0.y, p0.vel_y, p0.in_air,
                                 p0.banana_count, p0.bananized, p1.x, p1.y});
        }
    }
    return true;
}

// Keeps the best, but no more than a few from each cell, so that slower ways (waiting for an
// enemy to pass) are not all pushed out by ways that rush into trouble. The same goes for one
// position of the player reached with the enemies elsewhere. The chosen ones are played again
// from their parents to be kept whole.
bool Search::choose(Result &result)
{
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Child &a, const Child &b) { return a.value > b.value; });
    std::unordered_map<CellKey, size_t, KeyHash> per_cell;
    std::unordered_map<SpotKey, size_t, KeyHash> per_spot;
    next_.clear();
    next_bytes_ = 0;
    for (const Child &c : children_) {
        size_t &count = per_cell[{c.x0 / TILE_SIZE, c.y0 / TILE_SIZE}];
        size_t &same =
            per_spot[{{c.x0, c.y0, c.vel_y0, c.in_air0, c.bananas0, c.bananized0, c.x1, c.y1}}];
        if (count >= per_cell_ || same >= options_.per_position) {
            continue;
        }
        ++count;
        ++same;
        const Candidate &parent = beam_[c.parent];
        parent.snapshot.restore(level_, search_clock_);
        play_frame(level_, c.inputs, search_clock_);
        const size_t bytes = Snapshot::bytes_of(level_);
        // Steps are counted in ints; a search that long is one beyond its memory as well.
        if (steps_.size() >= static_cast<size_t>(INT_MAX) ||
            over_cap(bytes + sizeof(Candidate) + sizeof(Step))) {
            result.outcome = Outcome::MEMORY_CAP;
            return false;
        }
        steps_.push_back({parent.step, c.inputs});
        const int pending = options_.human ? c.inputs.first & SIDEWAYS & ~parent.last_input : 0;
        next_.push_back(
            {Snapshot::take(level_), static_cast<int>(steps_.size()) - 1, c.inputs.first, pending});
        next_bytes_ += bytes + sizeof(Candidate);
        note_column(c.x0);
        if (next_.size() >= options_.beam) {
            break;
        }
    }
    return true;
}

bool Search::deepen(int depth, Result &result)
{
    seen_.clear();
    children_.clear();
    const bool go_on = try_children(result) && choose(result);
    if (!go_on) {
        return false;
    }
    beam_.swap(next_);
    beam_bytes_ = next_bytes_;
    next_.clear();
    next_bytes_ = 0;
    result.frames_searched = depth + 1;
    if (progress_) {
        progress_->frames = depth + 1;
        progress_->memory = held();
    }
    if (beam_.empty()) {
        result.outcome = Outcome::NOT_FOUND;
        return false;
    }
    if (options_.on_frame) {
        const Snapshot &best = beam_.front().snapshot;
        options_.on_frame({depth + 1, beam_.size(), best.players[0].x, best.players[0].y,
                           best.time_left, held()});
    }
    return true;
}

std::string Search::how_far(const Result &result) const
{
    return std::to_string(result.frames_searched) + " frames searched, player 0 got to column " +
           std::to_string(result.best_column);
}

// Fills in the run (or the best try) and player 0's path by playing it again from the start.
void Search::finish(Result &result, int step)
{
    std::vector<recording::Frame> found;
    for (int s = step; s >= 0; s = steps_[s].parent) {
        found.push_back(steps_[s].inputs);
    }
    std::reverse(found.begin(), found.end());
    result.frames = options_.prefix;
    result.frames.insert(result.frames.end(), found.begin(), found.end());
}

Result Search::run()
{
    Result result;
    if (!check_options(result)) {
        return result;
    }
    for (size_t i = 0; i < options_.prefix.size(); ++i) {
        if (play_frame(level_, options_.prefix[i], search_clock_) != PLAY_ON) {
            result.message = "the prefix ends the level at frame " + std::to_string(i + 1);
            return result;
        }
    }
    if (!find_target(result)) {
        return result;
    }
    start_beam();
    result.outcome = Outcome::NOT_FOUND;
    int best_try = -1;
    for (int depth = 0; depth < options_.frames; ++depth) {
        if (!deepen(depth, result)) {
            if (result.outcome == Outcome::FOUND) {
                result.frames_searched = depth + 1;
            }
            break;
        }
        best_try = beam_.front().step;
    }
    result.best_column = best_column_;
    result.found = result.outcome == Outcome::FOUND;
    finish(result, result.found ? solution_ : best_try);
    switch (result.outcome) {
    case Outcome::FOUND:
        result.message = "found a run of " + std::to_string(result.frames.size()) + " frames";
        break;
    case Outcome::MEMORY_CAP:
        result.message = "no run found within the search: it reached its memory cap of " +
                         std::to_string(options_.memory_cap >> 20) + " MiB; " + how_far(result);
        break;
    case Outcome::CANCELLED:
        result.message = "the search was cancelled; " + how_far(result);
        break;
    default:
        result.message = std::string("no run found within the search: ") +
                         (beam_.empty() ? "every way ends in death; " : "") + how_far(result);
        break;
    }
    return result;
}

}  // namespace

bool finished(const Level &level, int status, bool both)
{
    return status == LEVEL_COMPLETE && finished_well(level, both);
}

namespace {

// Plays frames [from, to) from the level as it is, but none after one that does not play on;
// the status of the last frame played.
int play_range(Level &level, const std::vector<recording::Frame> &frames, size_t from, size_t to,
               int &search_clock)
{
    int status = PLAY_ON;
    for (size_t i = from; i < to && status == PLAY_ON; ++i) {
        status = play_frame(level, frames[i], search_clock);
    }
    return status;
}

}  // namespace

Slack slack(Level &level, const std::vector<recording::Stretch> &stretches, int pause)
{
    Silence silence(level);
    OwnClock own(level);
    int &search_clock = own.search_clock;
    const Snapshot start = Snapshot::take(level);
    const bool game_ended = level.game_ended;

    std::vector<recording::Frame> frames = recording::frames_of(stretches);
    if (!frames.empty()) {
        frames.insert(frames.end(), SLACK_TAIL, frames.back());
    }
    const std::vector<recording::Frame> no_keys(static_cast<size_t>(std::max(pause, 0)),
                                                recording::Frame(0, 0));
    Slack count;
    count.pause = pause;
    count.lines = static_cast<int>(stretches.size());
    // The unpaused run goes on one line at a time; from where it is before each line, a paused
    // run branches off.
    Snapshot before_line = start;
    size_t line_start = 0;
    int unpaused = PLAY_ON;
    bool unpaused_finished = false;
    for (const recording::Stretch &stretch : stretches) {
        if (unpaused != PLAY_ON) {
            // The run ended before this line: a pause here comes too late to change it.
            count.finished += unpaused_finished ? 1 : 0;
            continue;
        }
        before_line.restore(level, search_clock);
        int status = play_range(level, no_keys, 0, no_keys.size(), search_clock);
        if (status == PLAY_ON) {
            status = play_range(level, frames, line_start, frames.size(), search_clock);
        }
        count.finished += finished(level, status, false) ? 1 : 0;

        before_line.restore(level, search_clock);
        const size_t line_end = line_start + static_cast<size_t>(stretch.frames);
        unpaused = play_range(level, frames, line_start, line_end, search_clock);
        unpaused_finished = finished(level, unpaused, false);
        before_line = Snapshot::take(level);
        line_start = line_end;
    }
    start.restore(level, search_clock);
    level.game_ended = game_ended;
    return count;
}

Result solve(Level &level, const Options &options, const std::atomic<bool> *cancel,
             Progress *progress)
{
    Silence silence(level);
    OwnClock own(level);
    int &search_clock = own.search_clock;
    const Snapshot start = Snapshot::take(level);
    const bool game_ended = level.game_ended;

    Result result = Search(level, search_clock, options, cancel, progress).run();

    // The run played again from the start gives player 0's path and where it ends.
    start.restore(level, search_clock);
    for (const recording::Frame &frame : result.frames) {
        play_frame(level, frame, search_clock);
        result.path.push_back({level.players[0].x, level.players[0].y});
    }
    result.score = level.score;
    result.time_left = level.time_left;

    start.restore(level, search_clock);
    level.game_ended = game_ended;
    return result;
}

}  // namespace solver
