/*
 * Takes a steady-clock reading when a scope is built and, in the destructor, turns the difference
 * into milliseconds and hands the log one record, unless the scope is silent, no log exists or the
 * level is below the log's minimum.
 */
#include "compiler/timing_scope.h"

#include <chrono>
#include <utility>

namespace compiler {
namespace {

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TimingScope::TimingScope(core::String name, uint32_t category, uint32_t level, core::SourceInfo engine,
                         core::SourceInfo script)
    : m_category(category),
      m_level(level),
      m_engine(std::move(engine)),
      m_script(std::move(script)),
      m_name(std::move(name)),
      m_start(steadyNanoseconds()) {}

double TimingScope::elapsedMilliseconds() const {
    if (!m_running) return m_elapsed;
    // Nanoseconds divided by 1e6: 2,500,000 ns add 2.5 ms.
    return m_elapsed + static_cast<double>(steadyNanoseconds() - m_start) / 1e6;
}

TimingScope::~TimingScope() {
    if (m_running) {
        // Read while m_running is still true; after that, elapsedMilliseconds returns m_elapsed as
        // it stands.
        m_elapsed = elapsedMilliseconds();
        m_running = false;
    }
    if (m_silent) return;
    // The text is composed only when the logger would write the record.
    const core::Log* log = core::Log::instancePointer();
    if (log == nullptr || m_level < log->minimumLevel()) return;
    core::Log::logFormatted(
        m_category, m_level, m_engine, m_script,
        core::String("%1: %2 ms").arg(m_name).arg(core::String::number(m_elapsed, core::String::Fixed, 4)), false);
}

}  // namespace compiler
