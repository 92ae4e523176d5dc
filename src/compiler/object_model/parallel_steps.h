// The steps of the object-model build that run over many independent items at once: the items
// are numbered, split into a few parts that run on the pool and on the calling thread, and the
// caller goes on when every part has ended. What must happen in the serial order (registering in
// the type library, reporting) stays with the caller; the parts only do the work of each item.
#pragma once

#include <cstddef>
#include <functional>

namespace compiler {

// Runs `work(i)` for every i below `count`, in at most `wanted` parts (fewer when
// max-parallel-jobs says so or there are fewer items): item i goes to part i mod the number of
// parts, and a part runs its items in increasing order. The calling thread runs the first part
// and pool tasks the others; without a pool, or for a part that the pool does not take or drops
// unrun (at shutdown), the part runs on the calling thread. Returns once every part has ended.
// A part stops at the first item that throws; afterwards the exception of the lowest item that
// threw is thrown here. Items of other parts may have run after that item, so a caller whose
// items have effects uses this where a failure ends the whole step anyway.
void forEachInParts(size_t count, size_t wanted, const std::function<void(size_t index)>& work);

// How many parts forEachInParts makes of `count` items: 1 (all on the calling thread) without a
// pool or for fewer than two items.
size_t partsFor(size_t count, size_t wanted);

}  // namespace compiler
