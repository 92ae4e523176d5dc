// support::releaseFreedMemory: hands memory that the program has freed, but the allocator still
// holds, back to the system; support::releasePoolMemory: the same on each thread of a pool.
// support::discardUnusedPages: the same for the unused pages of a
// block the program still holds.
#pragma once

namespace support {

class ThreadPoolManager;

// What becomes of the calling thread's heap. mimalloc keeps each thread's memory apart: a block
// freed by another thread waits in its owner's pages until the owner collects, so every thread
// that allocated has to release for its own.
enum class ThreadHeap {
    // The thread goes on with its heap emptied (the main thread, whose heap mimalloc never hands
    // over as a thread's end does): as below, its pages take back the blocks others freed into
    // them and its segments join the shared list of abandoned segments with every free part
    // decommitted at once; the heap stays the thread's and takes segments from that list as it
    // needs room. Merely collecting would leave the freed pages committed for mimalloc's delay,
    // which only a later allocation in the same segment carries out.
    Emptied,
    // The thread hands its heap over (a pool thread between tasks): after that collection, its
    // segments join mimalloc's shared list of abandoned segments, with every free part of them
    // decommitted at once, which a thread that keeps its heap cannot have while mimalloc still
    // keeps the freed pages for reuse (allocator_settings.cpp; mimalloc 2.0's forced collection
    // leaves those parts of a segment in use committed); its next allocation starts a new heap,
    // which takes segments from that list as it needs room.
    HandedOver,
    // As HandedOver, after a forced collection, which also frees the process's cache of empty
    // segments (the ones left when a thread's blocks are all gone, committed until mimalloc's
    // delay has passed and a later collection comes) and visits every abandoned segment: the
    // pool thread that releases last, after the others and the main thread, and never the main
    // thread.
    HandedOverWithEmptySegments,
};

// With mimalloc (the programs' allocator in builds that link it) releases the calling thread's
// share as `heap` says. With the C library's allocator one call trims the free memory of every
// arena (glibc's malloc_trim); a thread that hands its heap over does nothing then. Any thread;
// never throws.
void releaseFreedMemory(ThreadHeap heap);

// The shares of `pool`'s threads, as a pool chore (ThreadPoolManager::runOnEachWorker), without
// waiting for them: each worker hands its heap over between its tasks (ThreadHeap::HandedOver).
// With `emptySegments`, after the last share the segments that all threads left empty are freed
// by a forced collection (ThreadHeap::HandedOverWithEmptySegments), which has to come after the
// others' hand-overs and the main thread's share, and never runs on the calling thread: where the
// last share comes there (no worker took one, or all were done before the run returned), a task
// of its own does it, or, with no thread for it, the next release. Throws what runOnEachWorker
// throws.
void releasePoolMemory(ThreadPoolManager& pool, bool emptySegments);

// The whole pages inside [begin, end) of a block the caller holds go back to the system at once;
// they read as zeros when touched again. For bytes the caller will not read before it writes
// them (the unused end of a token chunk, which a reused chunk would otherwise keep resident).
// Any thread; never throws (impl/memory_pages_posix.cpp).
void discardUnusedPages(void* begin, void* end);

}  // namespace support
