// support::discardUnusedPages on POSIX systems: madvise(MADV_DONTNEED), after which a private
// anonymous page reads as zeros and is only mapped again when touched.
#include "support/memory_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace support {

void discardUnusedPages(void* begin, void* end) {
    static const uintptr_t pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(pageSize - 1);
    // Advice only: a refusal leaves the pages as they were.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace support
