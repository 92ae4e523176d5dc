// The diagnostic collector registration and the code model's reporting helpers.
#include "compiler/diagnostics.h"

#include <atomic>
#include <set>
#include <string>
#include <tuple>

#include "kestro_program_options.h"

namespace compiler {
namespace {

// Null means no collector is registered, and diagnostics then go to the log. Only the pointer is
// kept here; nothing in this code deletes the collector, so whoever registers one must keep it
// alive while reports can still reach it.
std::atomic<DiagnosticCollector*> g_collector{nullptr};
// The number of DiscardReportsScope objects alive on this thread, and on all threads. Reports are
// many and scopes rare: the shared count is read first, so that a report made while no scope
// exists anywhere does not pay for the thread-local lookup.
thread_local uint32_t t_discardDepth = 0;
std::atomic<uint32_t> g_discardScopes{0};
// The number of TentativeScope objects alive on this thread.
thread_local uint32_t t_tentativeDepth = 0;
// The innermost UniqueReportsScope of this thread.
thread_local UniqueReportsScope* t_uniqueReports = nullptr;
// The number of MethodBodyScope objects alive on this thread.
thread_local uint32_t t_methodBodyDepth = 0;
// The innermost CaptureReportsScope of this thread.
thread_local CaptureReportsScope* t_capture = nullptr;

// The log level at which a diagnostic is logged when no collector receives it. Diagnostics never
// become CRITICAL records, which would end the process.
uint32_t logLevelOf(uint32_t level) {
    switch (level) {
    case 5: return core::Log::ERROR;
    case 4: return core::Log::WARNING;
    case 3: return core::Log::INFO;
    // Levels outside 3 to 5 fall on both sides: 7 is logged as ERROR, while 0 and 2 become DEBUG.
    default: return level > 5 ? core::Log::ERROR : core::Log::DEBUG;
    }
}

}  // namespace

// Returns the collector that was registered before, so a caller can put it back later. The release
// half of the exchange pairs with the acquire load in diagnosticCollector(): a thread that sees
// the new pointer also sees the collector fully built.
DiagnosticCollector* setDiagnosticCollector(DiagnosticCollector* collector) {
    return g_collector.exchange(collector, std::memory_order_acq_rel);
}

DiagnosticCollector* diagnosticCollector() { return g_collector.load(std::memory_order_acquire); }

// Relaxed order is enough for the shared count, because a thread always sees its own increment and
// so never misses its own scope. A stale count from another thread only costs the thread-local
// lookup. The object must be destroyed on the thread that made it, or both threads' depths go
// wrong.
DiscardReportsScope::DiscardReportsScope() {
    ++t_discardDepth;
    g_discardScopes.fetch_add(1, std::memory_order_relaxed);
}
DiscardReportsScope::~DiscardReportsScope() {
    g_discardScopes.fetch_sub(1, std::memory_order_relaxed);
    --t_discardDepth;
}

TentativeScope::TentativeScope() { ++t_tentativeDepth; }
TentativeScope::~TentativeScope() { --t_tentativeDepth; }

bool isTentative() { return t_tentativeDepth != 0; }

// Two reports are equal when file, line, column and message text all match. Level, code and
// checker are not part of the key.
struct UniqueReportsScope::Seen {
    std::set<std::tuple<std::string, uint64_t, uint64_t, std::string>> reports;
};

// Scopes form a per-thread chain through m_outer and must end in reverse order of their creation.
// Only the innermost one is asked, and it starts empty, so a report already seen by an outer scope
// passes once more inside a nested one.
UniqueReportsScope::UniqueReportsScope() : m_seen(std::make_unique<Seen>()), m_outer(t_uniqueReports) {
    t_uniqueReports = this;
}
UniqueReportsScope::~UniqueReportsScope() { t_uniqueReports = m_outer; }

bool UniqueReportsScope::firstTime(const core::SourceInfo& location, const core::String& message) {
    // A location without a file may give a null pointer here, and building a std::string from null
    // is undefined, so it is filed under the empty name.
    const char* const file = location.file.c_str();
    return m_seen->reports.emplace(file ? file : "", location.line, location.column, message.toStdString()).second;
}

MethodBodyScope::MethodBodyScope() { ++t_methodBodyDepth; }
MethodBodyScope::~MethodBodyScope() { --t_methodBodyDepth; }

// While scopes are nested, only the innermost receives events. An outer capture gets them only if
// they are replayed after the inner one has ended.
CaptureReportsScope::CaptureReportsScope() : m_outer(t_capture) { t_capture = this; }
CaptureReportsScope::~CaptureReportsScope() { t_capture = m_outer; }

namespace {

void fileOrLog(DiagnosticCollector* collector, const Diagnostic& diagnostic) {
    if (collector) {
        collector->addError(diagnostic);
        return;
    }
    core::logMessage(core::Log::COMPILER, logLevelOf(diagnostic.level), diagnostic.checker, diagnostic.location,
                     diagnostic.message, false);
    // The related places follow their diagnostic as separate INFO records, whatever its own level
    // was.
    for (const auto& [place, text] : diagnostic.related) {
        core::logMessage(core::Log::COMPILER, core::Log::INFO, diagnostic.checker, place, text, false);
    }
}

}  // namespace

// Delivers the kept events in order. The discard, tentative and uniqueness checks of report() are
// not run again, since they were applied when the event was made. The list is left unchanged, so a
// second replay delivers everything again.
void ReportEvents::replay() const {
    // Events are copied rather than moved, because this list is const and owns them through unique
    // pointers. The test against `this` matters when the active capture owns this very list:
    // appending to it would invalidate the running loop, so its events are delivered directly.
    for (const Event& event : events) {
        // Made now inside another capture: that capture keeps them, in their order.
        if (t_capture && &t_capture->captured() != this) {
            ReportEvents::Event copy;
            if (event.report) copy.report = std::make_unique<Diagnostic>(*event.report);
            if (event.log) copy.log = std::make_unique<LogRecord>(*event.log);
            copy.collector = event.collector;
            t_capture->captured().events.push_back(std::move(copy));
            continue;
        }
        if (event.report) {
            // Uses the collector given when the report was made, not the one registered now; null
            // still means the log.
            fileOrLog(event.collector, *event.report);
        } else if (event.log) {
            core::logMessage(core::Log::COMPILER, event.log->level, event.log->checker, event.log->location,
                             event.log->message, false);
        }
    }
}

namespace code_model {

// Passes a report through the thread's scopes in a fixed order: discard, tentative, unique,
// capture, and only then the collector or the log.
void report(DiagnosticCollector* collector, uint32_t level, const core::String& code, const core::SourceInfo& checker,
            const core::SourceInfo& location, const core::String& message, RelatedList related) {
    // Comes before the tentative check, so a discarded report does not abandon tentative work.
    if (g_discardScopes.load(std::memory_order_relaxed) != 0 && t_discardDepth != 0) return;
    // Thrown before the uniqueness check, so an abandoned attempt does not mark the report as seen
    // and a later real run can still make it.
    if (t_tentativeDepth != 0) throw TentativeWorkAbandoned();
    if (t_uniqueReports && !t_uniqueReports->firstTime(location, message)) return;
    Diagnostic diagnostic;
    diagnostic.level = level;
    diagnostic.code = code;
    diagnostic.checker = checker;
    diagnostic.location = location;
    diagnostic.message = message;
    diagnostic.related = std::move(related);
    // Recorded now, because a captured report may be replayed after the method body's scope has
    // ended.
    diagnostic.ofMethodBody = t_methodBodyDepth != 0;
    if (t_capture) {
        ReportEvents::Event event;
        event.report = std::make_unique<Diagnostic>(std::move(diagnostic));
        event.collector = collector;
        t_capture->captured().events.push_back(std::move(event));
        return;
    }
    fileOrLog(collector, diagnostic);
}

// Log records can be captured, and so keep their place among the reports, but the discard,
// tentative and unique scopes do not affect them.
void logParseRecord(uint32_t logLevel, const core::SourceInfo& checker, const core::SourceInfo& location,
                    const core::String& message) {
    if (t_capture) {
        ReportEvents::Event event;
        event.log = std::make_unique<ReportEvents::LogRecord>(ReportEvents::LogRecord{logLevel, checker, location, message});
        t_capture->captured().events.push_back(std::move(event));
        return;
    }
    core::logMessage(core::Log::COMPILER, logLevel, checker, location, message, false);
}

void report(uint32_t level, const core::String& code, const core::SourceInfo& checker,
            const core::SourceInfo& location, const core::String& message, RelatedList related) {
    report(diagnosticCollector(), level, code, checker, location, message, std::move(related));
}

// The related text is formatted before report() applies its checks, so that work is done even for
// a report that is then dropped.
void reportWithRelatedTo(DiagnosticCollector* collector, uint32_t level, const core::String& code,
                         const core::SourceInfo& checker, const core::SourceInfo& location,
                         const core::String& message, core::SourceInfo relatedLocation,
                         core::string::Formatter related) {
    RelatedList list;
    list.emplace_back(std::move(relatedLocation), related.toString());
    report(collector, level, code, checker, location, message, std::move(list));
}

void reportWithTwoRelatedTo(DiagnosticCollector* collector, uint32_t level, const core::String& code,
                            const core::SourceInfo& checker, const core::SourceInfo& location,
                            const core::String& message, core::SourceInfo firstLocation,
                            core::string::Formatter first, core::SourceInfo secondLocation,
                            core::string::Formatter second) {
    RelatedList list;
    list.emplace_back(std::move(firstLocation), first.toString());
    list.emplace_back(std::move(secondLocation), second.toString());
    report(collector, level, code, checker, location, message, std::move(list));
}

void reportWithRelated(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                       const core::String& message, core::SourceInfo relatedLocation, core::string::Formatter related) {
    reportWithRelatedTo(diagnosticCollector(), level, core::String(), checker, location, message,
                        std::move(relatedLocation), std::move(related));
}

void reportWithTwoRelated(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                          const core::String& message, core::SourceInfo firstLocation, core::string::Formatter first,
                          core::SourceInfo secondLocation, core::string::Formatter second) {
    reportWithTwoRelatedTo(diagnosticCollector(), level, core::String(), checker, location, message,
                           std::move(firstLocation), std::move(first), std::move(secondLocation), std::move(second));
}

void reportIfEnabled(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                     const core::SourceInfo& location, const core::String& message, RelatedList related) {
    // Zero or less switches the diagnostic off. The test must precede the cast: -1 would become
    // 4294967295, which logLevelOf() treats as an error.
    if (setting.level <= 0) return;
    report(static_cast<uint32_t>(setting.level), setting.name, checker, location, message, std::move(related));
}

void reportIfEnabledWithRelated(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                                const core::SourceInfo& location, const core::String& message,
                                core::SourceInfo relatedLocation, core::string::Formatter related) {
    // Tested here as well, so a disabled diagnostic does not pay for formatting its related text.
    if (setting.level <= 0) return;
    reportWithRelatedTo(diagnosticCollector(), static_cast<uint32_t>(setting.level), setting.name, checker, location,
                        message, std::move(relatedLocation), std::move(related));
}

// Takes the option's getter rather than its value, so the setting is read at each call. Without a
// ProgramOptions instance nothing is reported.
void reportIfEnabled(DiagnosticSetting (ProgramOptions::*setting)() const, const core::SourceInfo& checker,
                     const core::SourceInfo& location, const core::String& message, RelatedList related) {
    const ProgramOptions* options = ProgramOptions::instance();
    if (!options) return;
    reportIfEnabled((options->*setting)(), checker, location, message, std::move(related));
}

// Consults no setting, so options cannot switch such a report off here; the thread's scopes still
// apply to it.
void reportError(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                 const core::String& message) {
    report(level, core::String(), checker, location, message);
}

}  // namespace code_model
}  // namespace compiler
