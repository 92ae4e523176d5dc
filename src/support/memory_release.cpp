// support::releaseFreedMemory for the allocator the build links (KESTRO_HAVE_MIMALLOC, see
// src/CMakeLists.txt).
#include "support/memory_release.h"

// Defines __GLIBC__ on the C library that has malloc_trim.
#include <cstdlib>
#include <exception>
#include <thread>

#include "support/threadpool_manager.h"

#if defined(KESTRO_HAVE_MIMALLOC)
#include <mimalloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace support {

void releaseFreedMemory(ThreadHeap heap) {
#if defined(KESTRO_HAVE_MIMALLOC)
    // With this option the segments that a heap abandons have their free parts decommitted then
    // and there instead of after mimalloc's delay, which only a later allocation in the same
    // segment would carry out. A pool thread that ends does the same.
    mi_option_enable(mi_option_abandoned_page_decommit);
    if (heap == ThreadHeap::Emptied) {
        // Deleting the backing heap abandons its pages as a thread's end does and leaves it in
        // use. Never a forced collection here: on the main thread that would take every abandoned
        // segment into its own heap, the ones the pool threads handed over among them.
        mi_heap_delete(mi_heap_get_backing());
        return;
    }
    // mi_heap_get_default starts the thread's heap if it has none (a new thread, or one that
    // handed its heap over and has not allocated since): mi_collect alone would do nothing then.
    if (heap == ThreadHeap::HandedOverWithEmptySegments) mi_heap_collect(mi_heap_get_default(), true);
    // Ending the thread's heap collects it as a thread's end does (its pages take back the blocks
    // others freed into them, the empty ones are freed) and abandons its segments. A forced
    // collection in every pool thread would visit every abandoned segment of the process once
    // for each of them.
    mi_thread_done();
#elif defined(__GLIBC__)
    if (heap == ThreadHeap::Emptied) malloc_trim(0);
#else
    static_cast<void>(heap);
#endif
}

void releasePoolMemory(ThreadPoolManager& pool, bool emptySegments) {
    if (!emptySegments) {
        pool.runOnEachWorker([] { releaseFreedMemory(ThreadHeap::HandedOver); });
        return;
    }
    const std::thread::id caller = std::this_thread::get_id();
    pool.runOnEachWorker([] { releaseFreedMemory(ThreadHeap::HandedOver); },
                         [&pool, caller] {
                             if (std::this_thread::get_id() != caller) {
                                 releaseFreedMemory(ThreadHeap::HandedOverWithEmptySegments);
                                 return;
                             }
                             try {
                                 pool.submit([] { releaseFreedMemory(ThreadHeap::HandedOverWithEmptySegments); }, false);
                             } catch (const std::exception&) {
                                 // No thread for it: the empty segments wait for the next release.
                             }
                         });
}

}  // namespace support
