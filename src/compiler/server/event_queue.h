// compiler::EventQueue: the main thread's work list. Any thread appends an event; the event loop
// takes every waiting event at once, in arrival order, and runs them.
//
// Thread rule: the queue's lock guards the list; it is a leaf (nothing else is taken under it).
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <utility>

namespace compiler {

class EventQueue {
public:
    // One unit of work for the main thread; returns true to end the event loop.
    using Event = std::function<bool()>;
    using Batch = std::list<std::shared_ptr<Event>>;

    // Appends an event and wakes the loop. Any thread.
    void post(Event event) {
        auto shared = std::make_shared<Event>(std::move(event));
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_events.push_back(std::move(shared));
        }
        m_posted.notify_one();
    }
    // Waits until an event is there, then takes every waiting one.
    Batch wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_posted.wait(lock, [this] { return !m_events.empty(); });
        return std::exchange(m_events, {});
    }
    // Takes every waiting event without waiting (possibly none).
    Batch take() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return std::exchange(m_events, {});
    }
    // No event is waiting (one may come at any moment). Any thread.
    bool empty() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_events.empty();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    Batch m_events;
};

}  // namespace compiler
