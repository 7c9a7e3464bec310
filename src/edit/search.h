#ifndef EDIT_SEARCH_H
#define EDIT_SEARCH_H

#include <cstddef>
#include <memory>
#include <string>

#include "edit/message.h"

struct BITMAP;
class LevelEdit;
class SolveJob;

// F7's "can it be finished?": the search of the level in the background, its answer, the way it
// found drawn over the map while the level stays as it searched it, and Ctrl+R's recording of it.
class Search {
public:
    explicit Search(const LevelEdit &edit);
    ~Search();
    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;

    // Starts a search of the level as it is, unless one runs; says what it did.
    Message start();
    bool running() const;
    void cancel();
    int frames_searched() const;
    int best_column() const;
    // What to say when a search has ended, once; false while there is nothing to say.
    bool take_answer(Message &answer);
    // The answer for the level as it is, for the panel's verdict line: "finishable: 221 frames;
    // a 1-frame pause anywhere still finishes in 41 % of places, 3 frames in 35 %", or what the
    // search found instead. Empty while none holds: no search has ended since the last change.
    Message verdict() const;
    // What follows from the verdict: that the run found is too tight for a person; "" else.
    std::string verdict_note() const;
    // The search is measuring the slack of the run it found.
    bool measuring() const;
    // Ctrl+R: saves the run found for the level as it is beside the level file.
    Message save_recording() const;

    // Player 0's way through the level, frame by frame, over the map scrolled to column scroll.
    void draw_path(BITMAP *buffer, size_t scroll) const;

private:
    // The search has ended for the level as it is.
    bool answer_current() const;

    const LevelEdit &edit_;
    std::unique_ptr<SolveJob> job_;
    unsigned long searched_revision_ = 0;
    bool answer_said_ = false;
};

#endif
