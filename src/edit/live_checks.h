#ifndef EDIT_LIVE_CHECKS_H
#define EDIT_LIVE_CHECKS_H

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "edit/problems.h"

struct BITMAP;
class LevelEdit;

// The level checks run again whenever the level changes, and the problem F3 brought into view.
class LiveChecks {
public:
    explicit LiveChecks(const LevelEdit &edit) : edit_(edit) {}

    // Checks the level again if it changed since the last check.
    void update();
    // The level changed since the last check (one held back during a stroke, say).
    bool behind() const;
    // What the last check found.
    const std::vector<FoundProblem> &found() const { return problems_; }
    // The problem F3 went to last, or -1 for none since the last check.
    int focused() const { return focused_; }
    // F3: focuses the next problem that has a cell and gives it; null with the reason in why
    // when there is none.
    const FoundProblem *next(std::string &why);

    // Outlines the problems' cells in the map scrolled to column scroll, the focused one twice.
    void draw_marks(BITMAP *buffer, size_t scroll) const;

private:
    const LevelEdit &edit_;
    unsigned long checked_revision_ = 0;
    bool checked_once_ = false;
    std::chrono::steady_clock::time_point checked_at_;
    std::vector<FoundProblem> problems_;
    int focused_ = -1;
};

#endif
