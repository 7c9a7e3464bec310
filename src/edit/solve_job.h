#ifndef EDIT_SOLVE_JOB_H
#define EDIT_SOLVE_JOB_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "analysis/solver.h"

class Level;
class LevelEdit;

// "Can it be finished?": the solver searching the level being edited on a thread of its own,
// while the editor goes on. The level's rows are loaded into a Level of the search's own on the
// calling thread (load_edited_level), as the solver's rules want; the editor's level is not
// touched. That Level reads a clock of the job's own, so the search reads
// nothing that the tick counter's timer moves.
class SolveJob {
public:
    // Frames searched at most: a little more than the level's two minutes at the game's pace.
    static constexpr int FRAME_LIMIT = 1200;

    // Starts a search of the level as it is.
    static std::unique_ptr<SolveJob> start(const LevelEdit &edit);
    // Cancels a search that still runs and waits for it.
    ~SolveJob();
    SolveJob(const SolveJob &) = delete;
    SolveJob &operator=(const SolveJob &) = delete;

    void cancel() { cancel_ = true; }
    bool done() const { return done_; }
    int frames_searched() const { return progress_.frames; }
    int best_column() const { return progress_.best_column; }
    // The answer, once done() is true.
    const solver::Result &result() const { return result_; }

private:
    SolveJob() = default;

    int level_clock_ = 0;  // what the search's Level reads the time from, from 0
    std::unique_ptr<Level> level_;
    solver::Options options_;
    solver::Progress progress_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    solver::Result result_;
    std::thread thread_;
};

#endif
