// A timing record: logs "NAME: MS ms" (milliseconds with four decimals) when the scope ends.
#pragma once

#include <cstdint>

#include "core/log.h"
#include "core/string.h"

namespace compiler {

class TimingScope {
public:
    TimingScope(core::String name, uint32_t category, uint32_t level, core::SourceInfo engine,
                core::SourceInfo script = core::SourceInfo());
    ~TimingScope();
    TimingScope(const TimingScope&) = delete;
    TimingScope& operator=(const TimingScope&) = delete;

    // Milliseconds measured so far (the whole scope once it has ended).
    double elapsedMilliseconds() const;
    // A silent scope writes no record.
    void setSilent(bool silent) { m_silent = silent; }

private:
    uint32_t m_category;
    uint32_t m_level;
    core::SourceInfo m_engine;
    core::SourceInfo m_script;
    core::String m_name;
    bool m_running = true;
    bool m_silent = false;
    int64_t m_start;
    double m_elapsed = 0;
};

}  // namespace compiler
