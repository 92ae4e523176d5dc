// Parallel steps: numbered items in parts on the pool and on the calling thread.
#include "support/parallel_steps.h"

#include <algorithm>
#include <exception>
#include <future>
#include <limits>
#include <memory>
#include <vector>

#include "support/threadpool_manager.h"

namespace support {

size_t partsFor(size_t count, size_t wanted) { return partsFor(ThreadPoolManager::instance(), count, wanted); }

size_t partsFor(const ThreadPoolManager* pool, size_t count, size_t wanted) {
    if (!pool || count < 2) return 1;
    return std::max<size_t>(1, std::min(count, ThreadPoolManager::parallelParts(wanted)));
}

void forEachInParts(size_t count, size_t wanted, const std::function<void(size_t index)>& work) {
    forEachInParts(ThreadPoolManager::instance(), count, wanted, work);
}

void forEachInParts(ThreadPoolManager* threads, size_t count, size_t wanted,
                    const std::function<void(size_t index)>& work) {
    const size_t parts = partsFor(threads, count, wanted);
    if (parts <= 1 || !threads) {
        for (size_t index = 0; index < count; ++index) work(index);
        return;
    }

    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    // Each part writes its own entry only; the caller reads them after every part has ended.
    struct Outcome {
        size_t failedAt = kNone;
        std::exception_ptr error;
    };
    std::vector<Outcome> outcomes(parts);
    const auto runPart = [&work, &outcomes, parts, count](size_t part) {
        for (size_t index = part; index < count; index += parts) {
            try {
                work(index);
            } catch (...) {
                outcomes[part].failedAt = index;
                outcomes[part].error = std::current_exception();
                return;
            }
        }
    };

    // The first part is the caller's; a part that the pool does not take runs here as well.
    std::vector<std::future<void>> running(parts);
    std::vector<bool> runHere(parts, false);
    for (size_t part = 1; part < parts; ++part) {
        auto finished = std::make_shared<std::promise<void>>();
        running[part] = finished->get_future();
        try {
            // `runPart` by reference: a task that runs does so before this function returns, and
            // one that the pool drops unrun only lets go of its promise.
            threads->submit(
                [finished, &runPart, part] {
                    runPart(part);
                    finished->set_value();
                },
                false);
        } catch (...) {
            running[part] = std::future<void>();
            runHere[part] = true;
        }
    }
    runPart(0);
    for (size_t part = 1; part < parts; ++part) {
        if (!runHere[part]) {
            try {
                running[part].get();
            } catch (const std::future_error&) {
                runHere[part] = true;  // dropped unrun by the pool's shutdown
            }
        }
        if (runHere[part]) runPart(part);
    }

    const Outcome* first = nullptr;
    for (const Outcome& outcome : outcomes) {
        if (outcome.error && (!first || outcome.failedAt < first->failedAt)) first = &outcome;
    }
    if (first) std::rethrow_exception(first->error);
}

}  // namespace support
