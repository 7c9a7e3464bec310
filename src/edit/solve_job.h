#ifndef EDIT_SOLVE_JOB_H
#define EDIT_SOLVE_JOB_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <vector>

#include "analysis/solver.h"

class Level;
class LevelEdit;

// "Can it be finished?": the solver searching the level being edited on a thread of its own,
// while the editor goes on. The level's rows are loaded into a Level of the search's own on the
// calling thread (load_edited_level), as the solver's rules want; the editor's level is not
// touched. That Level reads a clock of the job's own, so the search reads nothing that the tick
// counter's timer moves. Once a run is found, the same thread measures how forgiving it is, as
// lvlsolve slack does.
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
    // The search has found its run and measures its slack.
    bool measuring() const { return measuring_; }
    // The answer, once done() is true.
    const solver::Result &result() const { return result_; }
    // The slack of the run found, pause by pause (slack::default_pauses()), once done() is true;
    // empty when no run was found or the search was cancelled.
    const std::vector<solver::Slack> &slack() const { return slack_; }
    // The answer in a line, once done() is true: "finishable: 221 frames; a 1-frame pause
    // anywhere still finishes in 41 % of places, 3 frames in 35 %", or why no run was found.
    std::string verdict() const;
    // The run found asks for more precision than a person has (slack::too_tight).
    bool too_tight() const;

private:
    SolveJob() = default;
    void run();

    int level_clock_ = 0;  // what the search's Level reads the time from, from 0
    std::unique_ptr<Level> level_;
    solver::Options options_;
    solver::Progress progress_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> measuring_{false};
    solver::Result result_;
    std::vector<solver::Slack> slack_;
    std::thread thread_;
};

#endif
