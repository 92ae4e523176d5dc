// support::releaseFreedMemory for the allocator the build links (KESTRO_HAVE_MIMALLOC, see
// src/CMakeLists.txt).
#include "support/memory_release.h"

// Defines __GLIBC__ on the C library that has malloc_trim.
#include <cstdlib>

#if defined(KESTRO_HAVE_MIMALLOC)
#include <mimalloc.h>

#include <iterator>
#include <mutex>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace support {

#if defined(KESTRO_HAVE_MIMALLOC)
namespace {

// The delays after which mimalloc hands freed pages and empty segments back. A page freed while
// its delay is above zero only gets a due time, and mimalloc carries that out when the thread next
// takes a page from the same segment: an idle server never does. While the delays are zero, a page
// or segment freed goes back then and there.
constexpr mi_option_t kDelays[] = {mi_option_decommit_delay, mi_option_segment_decommit_delay};

// Holds both delays at zero from the first thread that enters until the last one leaves. The
// options are the process's: a thread that allocates meanwhile (a parse started during a release)
// also hands its freed pages back at once, for as long as the release runs.
class ZeroDelays {
public:
    ZeroDelays() {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().inside++ != 0) return;
        for (size_t i = 0; i < std::size(kDelays); ++i) {
            state().kept[i] = mi_option_get(kDelays[i]);
            mi_option_set(kDelays[i], 0);
        }
    }
    ~ZeroDelays() {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (--state().inside != 0) return;
        for (size_t i = 0; i < std::size(kDelays); ++i) mi_option_set(kDelays[i], state().kept[i]);
    }
    ZeroDelays(const ZeroDelays&) = delete;
    ZeroDelays& operator=(const ZeroDelays&) = delete;

private:
    struct State {
        std::mutex mutex;
        int inside = 0;
        long kept[std::size(kDelays)] = {};
    };
    // Made on first use: a release may come from any thread at any time.
    static State& state() {
        static State shared;
        return shared;
    }
};

}  // namespace
#endif

void releaseFreedMemory(ThreadHeap heap) {
#if defined(KESTRO_HAVE_MIMALLOC)
    const ZeroDelays zero;
    if (heap == ThreadHeap::Kept) {
        // Not forced: a forced collection on the main thread would also take every abandoned
        // segment into its own heap, the ones the pool threads handed over among them, where they
        // would serve the main thread alone.
        mi_collect(false);
        return;
    }
    if (heap == ThreadHeap::HandedOverWithEmptySegments) mi_collect(true);
    // Ending the thread's heap collects it as a thread's end does (its pages take back the blocks
    // others freed into them, the empty ones are freed) and abandons its segments; with this
    // option their free parts are decommitted then and there instead of after mimalloc's delay,
    // which only a later allocation in the same segment would carry out. A pool thread that ends
    // does the same. A forced collection in every pool thread would visit every abandoned segment
    // of the process once for each of them, and keep the reader thread from the next message.
    mi_option_enable(mi_option_abandoned_page_decommit);
    mi_thread_done();
#elif defined(__GLIBC__)
    if (heap == ThreadHeap::Kept) malloc_trim(0);
#else
    static_cast<void>(heap);
#endif
}

}  // namespace support
