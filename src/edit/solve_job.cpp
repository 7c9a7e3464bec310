#include "edit/solve_job.h"

#include "edit/level_copy.h"
#include "world/level.h"
#include "analysis/slack.h"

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
    job->thread_ = std::thread([running] { running->run(); });
    return job;
}

// solve gives the level back as it was, so the slack runs start where the search started.
void SolveJob::run()
{
    result_ = solver::solve(*level_, options_, &cancel_, &progress_);
    if (result_.found) {
        measuring_ = true;
        slack_ = slack::measure(*level_, recording::stretches_of(result_.frames),
                                slack::default_pauses(), &cancel_);
        if (cancel_) {
            slack_.clear();
        }
        measuring_ = false;
    }
    done_ = true;
}

std::string SolveJob::verdict() const
{
    if (!result_.found) {
        return result_.message;
    }
    std::string text = "finishable: " + std::to_string(result_.frames.size()) + " frames";
    text += "; " + (slack_.empty() ? "its slack was not measured: the search was cancelled"
                                   : slack::sentence(slack_));
    return text;
}

bool SolveJob::too_tight() const
{
    return slack::too_tight(slack_);
}

SolveJob::~SolveJob()
{
    cancel_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}
