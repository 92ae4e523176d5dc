// Steps that run over many independent items at once: the items are numbered, split into a few
// parts that run on the pool and on the calling thread, and the caller goes on when every part
// has ended. The object-model build runs its steps this way (what must happen in the serial
// order, registering in the type library or reporting, stays with its caller), and the server's
// parallel parts (compiler/server/parallel_parts.h) hand their shares of items to it.
#pragma once

#include <cstddef>
#include <functional>

namespace support {

class ThreadPoolManager;

// Runs `work(i)` for every i below `count`, in at most `wanted` parts (fewer when
// max-parallel-jobs says so or there are fewer items): item i goes to part i mod the number of
// parts, and a part runs its items in increasing order. The calling thread runs the first part
// and pool tasks the others; without a pool, or for a part that the pool does not take or drops
// unrun (at shutdown), the part runs on the calling thread. Returns once every part has ended.
// A part stops at the first item that throws; afterwards the exception of the lowest item that
// threw is thrown here. Items of other parts may have run after that item, so a caller whose
// items have effects uses this where a failure ends the whole step anyway.
void forEachInParts(size_t count, size_t wanted, const std::function<void(size_t index)>& work);
// The same on `pool` (none: every part on the calling thread) instead of the process's pool.
void forEachInParts(ThreadPoolManager* pool, size_t count, size_t wanted, const std::function<void(size_t index)>& work);

// How many parts forEachInParts makes of `count` items: 1 (all on the calling thread) without a
// pool or for fewer than two items.
size_t partsFor(size_t count, size_t wanted);
size_t partsFor(const ThreadPoolManager* pool, size_t count, size_t wanted);

}  // namespace support
