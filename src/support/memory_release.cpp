// support::releaseFreedMemory for the allocator the build links (KESTRO_HAVE_MIMALLOC, see
// src/CMakeLists.txt).
#include "support/memory_release.h"

// Defines __GLIBC__ on the C library that has malloc_trim.
#include <cstdlib>

#if defined(KESTRO_HAVE_MIMALLOC)
#include <mimalloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace support {

void releaseFreedMemory(ThreadHeap heap) {
#if defined(KESTRO_HAVE_MIMALLOC)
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
