// Work over many items split into a few parts that run at once on the pool while the caller
// waits: the reparse frees the previous analysis and fills the position tables this way, and the
// resolution collects and files its editor links. A task per item would make a thread each; a
// few parts keep every core busy.
#pragma once

#include <algorithm>
#include <exception>
#include <vector>

#include "support/parallel_steps.h"
#include "support/threadpool_manager.h"

namespace compiler {

// An analysis is millions of small blocks, and one thread alone takes several times as long to
// free them as a few parts at once.
inline constexpr size_t kFreeingParts = 8;

// Hands `items` to at most `wanted` parts (fewer when max-parallel-jobs says so or there are
// fewer items), item i to part i mod the number of parts, runs `meanwhile()` on the calling thread
// beside them, and returns when every part has run `work` over its items and let go of them;
// `items` is left empty. The parts and the caller's step are the steps of one
// support::forEachInParts: the caller's step first on this thread, the parts on the pool (where
// max-parallel-jobs leaves fewer parts than steps, this thread takes its share of them after its
// own step, as it does a part that the pool did not take or dropped unrun). A part lets go of its
// items on the thread that worked on them, before the wait ends. Without a pool, `work` runs here
// once over every item, after `meanwhile`. What `meanwhile` throws is raised again once every
// part has ended; otherwise what a part throws is (see forEachInParts). The parts run on `pool`
// (none: everything on this thread), or on the process's pool for the forms without it.
template <typename Item, typename Work, typename Meanwhile>
void runInParts(support::ThreadPoolManager* pool, std::vector<Item>& items, size_t wanted, const Work& work,
                const Meanwhile& meanwhile) {
    const size_t most = pool ? support::ThreadPoolManager::parallelParts(wanted) : 1;
    const size_t parts = std::min(items.size(), std::max<size_t>(most, 1));
    std::vector<std::vector<Item>> shares(parts);
    for (size_t at = 0; at < items.size(); ++at) shares[at % parts].push_back(std::move(items[at]));
    items.clear();
    std::exception_ptr failure;
    support::forEachInParts(pool, parts + 1, parts + 1, [&](size_t step) {
        if (step == 0) {
            // Caught here, so that the parts this thread shares in still run.
            try {
                meanwhile();
            } catch (...) {
                failure = std::current_exception();
            }
            return;
        }
        std::vector<Item>& share = shares[step - 1];
        work(share);
        share.clear();
    });
    if (failure) std::rethrow_exception(failure);
}

template <typename Item, typename Work, typename Meanwhile>
void runInParts(std::vector<Item>& items, size_t wanted, const Work& work, const Meanwhile& meanwhile) {
    runInParts(support::ThreadPoolManager::instance(), items, wanted, work, meanwhile);
}

template <typename Item, typename Work>
void runInParts(std::vector<Item>& items, size_t wanted, const Work& work) {
    runInParts(items, wanted, work, [] {});
}

template <typename Item, typename Work>
void runInParts(support::ThreadPoolManager* pool, std::vector<Item>& items, size_t wanted, const Work& work) {
    runInParts(pool, items, wanted, work, [] {});
}

}  // namespace compiler
