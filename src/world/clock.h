#ifndef WORLD_CLOCK_H
#define WORLD_CLOCK_H

#include "core/ticks.h"

// Where the level and its players read the time: a counter of ticks. It is the global ticks, which
// the timer callback moves in real time, unless the caller gives a counter of its own: a search,
// a tool or a benchmark that plays frames without waiting for them moves its own counter, so that
// it writes nothing that anyone else reads.
class Clock {
public:
    Clock() = default;
    explicit Clock(const volatile int &counter) : counter_(&counter) {}

    // The counter is read afresh at every call.
    int now() const { return *counter_; }
    bool reads(const volatile int &counter) const { return counter_ == &counter; }

private:
    const volatile int *counter_ = &ticks;
};

#endif
