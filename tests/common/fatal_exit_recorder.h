// Replaces the process exit of CRITICAL log records for its scope, recording the exit code
// instead, and puts back the exit function that was installed before.
#pragma once

#include <atomic>

#include "core/log.h"

namespace testing_support {

class FatalExitRecorder {
public:
    FatalExitRecorder() : m_previous(core::Log::setFatalExit([](int code) { s_exitCode = code; })) { s_exitCode = -1; }
    ~FatalExitRecorder() { core::Log::setFatalExit(m_previous); }
    FatalExitRecorder(const FatalExitRecorder&) = delete;
    FatalExitRecorder& operator=(const FatalExitRecorder&) = delete;

    // The code of the last fatal exit in the scope, or -1 without one.
    int exitCode() const { return s_exitCode; }

private:
    static inline std::atomic<int> s_exitCode{-1};
    core::Log::FatalExit m_previous;
};

}  // namespace testing_support
