// The logger's clock on POSIX systems: microseconds of CLOCK_MONOTONIC since the process began.
#include <time.h>

#include <cstdint>

#include "core/log.h"

namespace core {
namespace {

uint64_t monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// Taken on first use, which the initialiser below makes happen during static initialisation; a
// record stamped earlier still than that takes the origin itself and reads 0.
uint64_t clockOrigin() {
    static const uint64_t origin = monotonicNanoseconds();
    return origin;
}
[[maybe_unused]] const uint64_t g_forceClockOrigin = clockOrigin();

}  // namespace

// The monotonic clock counts nanoseconds, so the difference is divided down rather than scaled
// up by a million first, which would overflow 64 bits after some hours.
uint64_t Log::currentTime() { return (monotonicNanoseconds() - clockOrigin()) / 1000u; }

}  // namespace core
