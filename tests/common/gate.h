// A one-shot signal between test threads: closed until opened, then open for good.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_support {

// Only how long a broken component may keep a test waiting before it fails; never used for
// ordering.
constexpr auto kPatience = std::chrono::seconds(20);

class Gate {
public:
    void open() {
        // Notified under the lock, so that a waiter may destroy the gate as soon as it wakes.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Waits at most kPatience; false when the gate stayed closed.
    bool waitPatiently() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [this] { return m_open; });
    }
    bool isOpen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

}  // namespace testing_support
