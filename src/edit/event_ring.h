#ifndef EDIT_EVENT_RING_H
#define EDIT_EVENT_RING_H

#include <atomic>
#include <cstddef>

// A queue of input events between one writer, an Allegro input callback on the library's own
// thread, and one reader, the editor's loop. It never blocks and never allocates, as a callback
// must not; when it is full, new events are dropped.
template <typename Event, size_t CAPACITY>
class EventRing {
public:
    void push(const Event &event)
    {
        const size_t w = written_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) >= CAPACITY) {
            return;
        }
        events_[w % CAPACITY] = event;
        written_.store(w + 1, std::memory_order_release);
    }

    // The oldest event, left in the queue; false when it is empty.
    bool peek(Event &event) const
    {
        const size_t r = read_.load(std::memory_order_relaxed);
        if (r == written_.load(std::memory_order_acquire)) {
            return false;
        }
        event = events_[r % CAPACITY];
        return true;
    }

    bool pop(Event &event)
    {
        const size_t r = read_.load(std::memory_order_relaxed);
        if (r == written_.load(std::memory_order_acquire)) {
            return false;
        }
        event = events_[r % CAPACITY];
        read_.store(r + 1, std::memory_order_release);
        return true;
    }

    void drop()
    {
        Event ignored;
        while (pop(ignored)) {
        }
    }

private:
    Event events_[CAPACITY];
    std::atomic<size_t> written_{0};
    std::atomic<size_t> read_{0};
};

// The order of the events of all the editor's queues, so that a key press and a click that wait
// in two queues are taken in the order they were made. Counted from the input callbacks.
inline unsigned long next_event_order()
{
    static std::atomic<unsigned long> count{0};
    return count.fetch_add(1, std::memory_order_relaxed);
}

#endif
