// Work over many items split into a few parts that run at once on the pool while the caller
// waits: the reparse frees the previous analysis and fills the position tables this way, and the
// resolution collects and files its editor links. A task per item would make a thread each; a
// few parts keep every core busy.
#pragma once

#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <vector>

#include "support/threadpool_manager.h"

namespace compiler {

// An analysis is millions of small blocks, and one thread alone takes several times as long to
// free them as a few parts at once.
inline constexpr size_t kFreeingParts = 8;

// Hands `items` to at most `wanted` pool tasks (fewer when max-parallel-jobs says so or there
// are fewer items), item i to part i mod the number of parts, runs `meanwhile()` on the calling
// thread once the parts are handed over, and returns when every part has run `work` over its
// items and let go of them; `items` is left empty. A part lets go before its wait ends because the
// pool drops a finished task later, and copies kept until then would outlive the caller's step.
// Without a pool, or for a part the pool could not take, `work` runs here (before `meanwhile`); a
// part the pool accepted but dropped unrun (at shutdown) ends its wait by its broken promise.
// What `meanwhile` throws is raised again once every part has ended.
template <typename Item, typename Work, typename Meanwhile>
void runInParts(std::vector<Item>& items, size_t wanted, const Work& work, const Meanwhile& meanwhile) {
    support::ThreadPoolManager* threads = support::ThreadPoolManager::instance();
    const size_t parts = threads ? std::min(items.size(), support::ThreadPoolManager::parallelParts(wanted)) : 0;
    std::vector<std::future<void>> running;
    for (size_t part = 0; part < parts; ++part) {
        auto share = std::make_shared<std::vector<Item>>();
        for (size_t at = part; at < items.size(); at += parts) share->push_back(std::move(items[at]));
        auto finished = std::make_shared<std::promise<void>>();
        std::future<void> future = finished->get_future();
        try {
            // `work` by reference: a task that runs does so before this function returns.
            threads->submit(
                [share, finished, &work] {
                    work(*share);
                    share->clear();
                    finished->set_value();
                },
                false);
            running.push_back(std::move(future));
        } catch (...) {
            work(*share);
            share->clear();
        }
    }
    if (parts == 0) work(items);
    items.clear();
    std::exception_ptr failure;
    try {
        meanwhile();
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::future<void>& part : running) part.wait();
    if (failure) std::rethrow_exception(failure);
}

template <typename Item, typename Work>
void runInParts(std::vector<Item>& items, size_t wanted, const Work& work) {
    runInParts(items, wanted, work, [] {});
}

}  // namespace compiler
