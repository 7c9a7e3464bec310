/*
 * Runs one background search at a time and shows its result only while the level stays as it was
 * searched. start replaces the job and notes the level's revision; the finished job is kept as the
 * holder of the result, which verdict, save_recording and draw_path read once answer_current
 * agrees. take_answer can be polled: it reports the end of a search once, even when the level has
 * changed since.
 */
#include "edit/search.h"

#include <allegro.h>

#include <vector>

#include "edit/level_edit.h"
#include "edit/screen_layout.h"
#include "edit/solve_job.h"
#include "analysis/slack.h"

namespace {

std::string recording_path(const std::string &level_path)
{
    // The last three characters are replaced as the extension: "one.lvl" gives "one.rec". A
    // shorter path gets ".rec" added, since size() - 3 would wrap around.
    return level_path.size() < 3 ? level_path + ".rec"
                                 : level_path.substr(0, level_path.size() - 3) + "rec";
}

}  // namespace

Search::Search(const LevelEdit &edit) : edit_(edit) {}

// Defined here, where SolveJob is complete, as unique_ptr needs to delete the job; that cancels a
// search still running and waits for its thread.
Search::~Search() = default;

bool Search::running() const
{
    return job_ && !job_->done();
}

// Only asks: running() stays true until the thread has finished, and take_answer then tells the
// outcome.
void Search::cancel()
{
    if (job_) {
        job_->cancel();
    }
}

int Search::frames_searched() const
{
    return job_ ? job_->frames_searched() : 0;
}

int Search::best_column() const
{
    return job_ ? job_->best_column() : 0;
}

Message Search::start()
{
    if (running()) {
        return {"the search is already running: Escape cancels it", Message::INFO};
    }
    // Frees the old job's Level and result before the new job loads its own, so the two never
    // exist together.
    job_.reset();
    job_ = SolveJob::start(edit_);
    searched_revision_ = edit_.revision();
    answer_said_ = false;
    return {"searching for a run that finishes the level... Escape cancels", Message::INFO};
}

bool Search::take_answer(Message &answer)
{
    if (!job_ || !job_->done() || answer_said_) {
        return false;
    }
    answer_said_ = true;
    if (!answer_current()) {
        answer = {"the search has ended, but the level has changed since: F7 searches again",
                  Message::INFO};
    } else if (job_->result().found) {
        // A job cancelled while it measured slack still has its run and lands here. An empty path
        // is kept from recording_path, which would make just ".rec" of it.
        answer = {
            edit_.path().empty()
                ? "the search found a run: Ctrl+R saves it beside the level once it is saved"
                : "the search found a run: Ctrl+R saves it as " + recording_path(edit_.path()),
            Message::GOOD};
    } else if (job_->result().outcome == solver::Outcome::CANCELLED) {
        answer = {"the search was cancelled", Message::INFO};
    } else {
        answer = {"the search found no run: orange is its most promising try", Message::BAD};
    }
    return true;
}

Message Search::verdict() const
{
    if (!answer_current()) {
        return {};
    }
    const solver::Result &result = job_->result();
    if (result.found) {
        return {job_->verdict(), job_->too_tight() ? Message::BAD : Message::GOOD};
    }
    return {result.message,
            result.outcome == solver::Outcome::CANCELLED ? Message::INFO : Message::BAD};
}

std::string Search::verdict_note() const
{
    return answer_current() ? slack::tightness(job_->slack()) : "";
}

bool Search::measuring() const
{
    return running() && job_->measuring();
}

// The search's answer holds for the level it searched: once the level changes, it is not shown.
bool Search::answer_current() const
{
    // The thread writes its result before it sets done_, so result() may be read only after done()
    // is true. Callers also rely on this check for job_ not being null.
    return job_ && job_->done() && searched_revision_ == edit_.revision();
}

Message Search::save_recording() const
{
    if (!answer_current() || !job_->result().found) {
        return {"no run to save for the level as it is: F7 looks for one", Message::BAD};
    }
    if (!edit_.named()) {
        return {"the level has no file name for its run to go beside: save it first", Message::BAD};
    }
    const std::string path = recording_path(edit_.path());
    std::string error;
    const std::vector<std::string> comments = {"A run through " + edit_.path() +
                                               ", found by the editor's finishability check"};
    if (recording::save(path, job_->result().frames, comments, error)) {
        return {"the run is saved as " + path, Message::GOOD};
    }
    return {error, Message::BAD};
}

// White for a run that finishes, orange for the most promising try of a search that found none.
void Search::draw_path(BITMAP *buffer, size_t scroll) const
{
    if (!answer_current()) {
        return;
    }
    const std::vector<solver::Position> &path = job_->result().path;
    const int path_colour = job_->result().found ? makecol(255, 255, 255) : makecol(255, 160, 0);
    const long shift = static_cast<long>(scroll) * TILE_SIZE;
    for (size_t i = 1; i < path.size(); ++i) {
        const long x0 = path[i - 1].x - shift;
        const long x1 = path[i].x - shift;
        // Only a step wholly off one side is skipped: 790 to 810 is drawn, 805 to 812 is not.
        if ((x0 < 0 && x1 < 0) || (x0 >= layout::WIDTH && x1 >= layout::WIDTH)) {
            continue;
        }
        line(buffer, static_cast<int>(x0), path[i - 1].y, static_cast<int>(x1), path[i].y,
             path_colour);
    }
}
