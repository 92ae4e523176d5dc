// Sets the pool's max-parallel-jobs setting for the life of an object and puts the former value
// back afterwards.
#pragma once

#include <cstdint>

#include "support/threadpool_manager.h"

namespace testing_support {

class MaxParallelJobs {
public:
    explicit MaxParallelJobs(uint32_t jobs) : m_saved(support::ThreadPoolManager::maxParallelJobs()) {
        support::ThreadPoolManager::setMaxParallelJobs(jobs);
    }
    ~MaxParallelJobs() { support::ThreadPoolManager::setMaxParallelJobs(m_saved); }
    MaxParallelJobs(const MaxParallelJobs&) = delete;
    MaxParallelJobs& operator=(const MaxParallelJobs&) = delete;

private:
    uint32_t m_saved;
};

}  // namespace testing_support
