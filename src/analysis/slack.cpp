/*
 * Measures how well a run survives pauses and puts the result into words. measure calls the solver
 * once for each pause; the other functions work only on the counts it returns. HUMAN_BARS drives
 * the default pauses, the verdict of below_bar and too_tight, and the text of tightness.
 */
#include "analysis/slack.h"

namespace slack {

namespace {

const Bar *bar_for(int pause)
{
    for (const Bar &bar : HUMAN_BARS) {
        if (bar.pause == pause) {
            return &bar;
        }
    }
    return nullptr;
}

std::string frames_word(int pause)
{
    return pause == 1 ? "frame" : "frames";
}

}  // namespace

std::vector<int> default_pauses()
{
    std::vector<int> pauses;
    for (const Bar &bar : HUMAN_BARS) {
        pauses.push_back(bar.pause);
    }
    return pauses;
}

std::vector<solver::Slack> measure(Level &level, const std::vector<recording::Stretch> &stretches,
                                   const std::vector<int> &pauses, const std::atomic<bool> *cancel)
{
    std::vector<solver::Slack> counts;
    for (int pause : pauses) {
        // A pause already being measured runs to its end, so a cancelled call returns fewer counts
        // than pauses, each of them complete.
        if (cancel != nullptr && *cancel) {
            break;
        }
        counts.push_back(solver::slack(level, stretches, pause));
    }
    return counts;
}

int percent(const solver::Slack &count)
{
    return count.lines > 0 ? static_cast<int>(100LL * count.finished / count.lines) : 0;
}

// Compared without rounding: 89.9 % is below 90 %.
bool below_bar(const solver::Slack &count)
{
    const Bar *bar = bar_for(count.pause);
    // Both shares are multiplied out, so nothing is divided: for pause 3, 62 of 90 lines gives
    // 6200 < 6300 and falls short, while 63 meets the bar. No lines gives 0 < 0, which is not
    // below.
    return bar != nullptr &&
           100LL * count.finished < static_cast<long long>(bar->percent) * count.lines;
}

bool too_tight(const std::vector<solver::Slack> &counts)
{
    for (const solver::Slack &count : counts) {
        if (below_bar(count)) {
            return true;
        }
    }
    return false;
}

std::string line(const solver::Slack &count)
{
    return "pause " + std::to_string(count.pause) + ": " + std::to_string(count.finished) + " of " +
           std::to_string(count.lines) + " lines (" + std::to_string(percent(count)) + " %)";
}

std::string sentence(const std::vector<solver::Slack> &counts)
{
    std::string text;
    for (const solver::Slack &count : counts) {
        const std::string share = std::to_string(percent(count)) + " %";
        // An empty text marks the first count, which carries the full wording; later ones add only
        // their pause and share.
        if (text.empty()) {
            text = "a " + std::to_string(count.pause) + "-frame pause anywhere still finishes in " +
                   share + " of places";
        } else {
            text += ", " + std::to_string(count.pause) + " " + frames_word(count.pause) + " in " +
                    share;
        }
    }
    return text;
}

std::string tightness(const std::vector<solver::Slack> &counts)
{
    if (!too_tight(counts)) {
        return "";
    }
    std::string keep;
    for (const Bar &bar : HUMAN_BARS) {
        // The right side is built before keep changes, so both tests see the same state: the first
        // bar gets the unit, later ones the " and ".
        keep += std::string(keep.empty() ? "" : " and ") + std::to_string(bar.percent) +
                " % with " + std::to_string(bar.pause) +
                (keep.empty() ? " " + frames_word(bar.pause) : "");
    }
    return "too tight for a person: the shipped levels keep " + keep;
}

}  // namespace slack
