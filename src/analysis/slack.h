#ifndef ANALYSIS_SLACK_H
#define ANALYSIS_SLACK_H

// How forgiving a run through a level is: its recording replayed with a pause of a few frames
// without keys before each of its lines in turn (solver::slack), and the share of those runs that
// still finish. lvlsolve's slack command and the editor's finishability check both measure and
// word it here.

#include <atomic>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "analysis/solver.h"

class Level;

namespace slack {

// A share of places that a run must keep with a pause of so many frames for a person to
// finish it who hesitates now and then: every shipped level keeps these.
struct Bar {
    int pause;
    int percent;
};
const Bar HUMAN_BARS[] = {{1, 90}, {3, 70}};

// The pauses measured unless others are asked for: those of the bars.
std::vector<int> default_pauses();

// Measures every pause in turn, with the rules of solver::slack. A set cancel flag stops it
// before the next pause: the counts then hold the pauses measured so far.
std::vector<solver::Slack> measure(Level &level, const std::vector<recording::Stretch> &stretches,
                                   const std::vector<int> &pauses,
                                   const std::atomic<bool> *cancel = nullptr);

// The share of lines whose paused run still finishes, in whole percent rounded down; 0 for a
// recording of no lines.
int percent(const solver::Slack &count);

// Whether the count falls short of the bar for its pause; a pause without a bar never does.
bool below_bar(const solver::Slack &count);
// Whether any of the counts does.
bool too_tight(const std::vector<solver::Slack> &counts);

// "pause 1: 45 of 50 lines (90 %)", lvlsolve's line for one pause.
std::string line(const solver::Slack &count);

// The counts in a sentence: "a 1-frame pause anywhere still finishes in 41 % of places, 3 frames
// in 35 %".
std::string sentence(const std::vector<solver::Slack> &counts);

// "too tight for a person: the shipped levels keep 90 % with 1 frame and 70 % with 3" when the
// counts fall below a bar, "" when they do not.
std::string tightness(const std::vector<solver::Slack> &counts);

}  // namespace slack

#endif
