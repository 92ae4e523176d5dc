// The preparations of position tables ahead of edits (compiler::Analysis::PreparationHold) held on
// the pool: each waits there until an edit of its document waits for it, or it is to stop, and
// counts which it was. Held through a shared pointer, so that a task that the analysis stops late
// still finds it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace testing_support {

class HeldPreparations {
public:
    using Hold = std::function<void(const std::function<bool()>& untilAwaited)>;

    static Hold holdOf(const std::shared_ptr<HeldPreparations>& held) {
        return [held](const std::function<bool()>& untilAwaited) {
            {
                std::lock_guard<std::mutex> lock(held->m_mutex);
                ++held->m_reached;
                held->m_changed.notify_all();
            }
            const bool awaited = untilAwaited();
            std::lock_guard<std::mutex> lock(held->m_mutex);
            ++(awaited ? held->m_awaited : held->m_stopped);
        };
    }
    // Returns once `count` preparations in all have reached the hold.
    void waitUntilReached(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_reached >= count; });
    }
    // How many left the hold for an edit, and how many for a stop.
    struct Ended {
        size_t awaited = 0;
        size_t stopped = 0;
        bool operator==(const Ended&) const = default;
    };
    Ended ended() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return {m_awaited, m_stopped};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_reached = 0;
    size_t m_awaited = 0;
    size_t m_stopped = 0;
};

}  // namespace testing_support
