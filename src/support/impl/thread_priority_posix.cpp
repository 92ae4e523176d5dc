// Background priority on POSIX systems. Linux keeps a nice value per thread, and setpriority
// with PRIO_PROCESS and a thread id acts on that one thread, so a worker lowers itself without
// touching the main thread.
#include "support/impl/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace support::impl {

namespace {

// How far a background thread steps back from the priority it started with, and the lowest
// priority there is.
constexpr int kBackgroundNiceStep = 10;
constexpr int kLowestPriority = 19;

std::atomic<BackgroundPriorityCall> g_call{&lowerCurrentThreadPriority};

}  // namespace

int lowerCurrentThreadPriority() {
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // -1 is also a valid nice value, so only errno tells a failure.
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0) return errno;
    // Raising the nice value needs no privilege; lowering it back would.
    const int background = std::min(current + kBackgroundNiceStep, kLowestPriority);
    if (background <= current) return 0;
    if (::setpriority(PRIO_PROCESS, thread, background) != 0) return errno;
    return 0;
}

int enterBackgroundPriority() { return g_call.load()(); }

BackgroundPriorityCall setBackgroundPriorityCall(BackgroundPriorityCall call) {
    return g_call.exchange(call != nullptr ? call : &lowerCurrentThreadPriority);
}

}  // namespace support::impl
