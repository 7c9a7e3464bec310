#include "edit/solve_job.h"

#include "edit/level_copy.h"
#include "world/level.h"

namespace {

// The search's own memory at most, so that a search never crowds out the editor's level.
const size_t SEARCH_MEMORY = size_t(512) << 20;

}  // namespace

std::unique_ptr<SolveJob> SolveJob::start(const LevelEdit &edit)
{
    std::unique_ptr<SolveJob> job(new SolveJob);
    job->level_ = std::make_unique<Level>(Clock(job->level_clock_));
    load_edited_level(edit, *job->level_);
    job->options_.frames = FRAME_LIMIT;
    job->options_.memory_cap = SEARCH_MEMORY;
    SolveJob *running = job.get();
    job->thread_ = std::thread([running] {
        running->result_ = solver::solve(*running->level_, running->options_, &running->cancel_,
                                         &running->progress_);
        running->done_ = true;
    });
    return job;
}

SolveJob::~SolveJob()
{
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}
