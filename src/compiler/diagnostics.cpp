// The diagnostic collector registration and the code model's reporting helpers.
#include "compiler/diagnostics.h"

#include <atomic>

#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

std::atomic<DiagnosticCollector*> g_collector{nullptr};

// The log level at which a diagnostic is logged when no collector receives it. Diagnostics never
// become CRITICAL records, which would end the process.
uint32_t logLevelOf(uint32_t level) {
    switch (level) {
    case 5: return core::Log::ERROR;
    case 4: return core::Log::WARNING;
    case 3: return core::Log::INFO;
    default: return level > 5 ? core::Log::ERROR : core::Log::DEBUG;
    }
}

}  // namespace

DiagnosticCollector* setDiagnosticCollector(DiagnosticCollector* collector) {
    return g_collector.exchange(collector, std::memory_order_acq_rel);
}

DiagnosticCollector* diagnosticCollector() { return g_collector.load(std::memory_order_acquire); }

namespace code_model {

core::SourceInfo SourceLocation::fromToken(const Token& token, const std::string& documentPath) {
    return core::SourceInfo(documentPath, token.position.line, token.position.column, "");
}

core::SourceInfo SourceLocation::fromNode(const Token& token) {
    return core::SourceInfo(token.fileName(), token.position.line, token.position.column, "");
}

void reportError(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                 const core::String& message) {
    if (DiagnosticCollector* collector = diagnosticCollector()) {
        Diagnostic diagnostic;
        diagnostic.level = level;
        diagnostic.checker = checker;
        diagnostic.location = location;
        diagnostic.message = message;
        collector->addError(diagnostic);
        return;
    }
    core::logMessage(core::Log::COMPILER, logLevelOf(level), checker, location, message, false);
}

void reportAt(uint32_t level, const core::String& code, const core::SourceInfo& checker, const Token& at,
              const core::String& message, const Token* relatedAt, const core::String& relatedMessage) {
    const core::SourceInfo location = SourceLocation::fromNode(at);
    DiagnosticCollector* collector = diagnosticCollector();
    if (!collector) {
        reportError(level, checker, location, message);
        return;
    }
    Diagnostic diagnostic;
    diagnostic.level = level;
    diagnostic.code = code;
    diagnostic.checker = checker;
    diagnostic.location = location;
    diagnostic.message = message;
    if (relatedAt) diagnostic.related.emplace_back(SourceLocation::fromNode(*relatedAt), relatedMessage);
    collector->addError(diagnostic);
}

void reportOptional(DiagnosticSetting (ProgramOptions::*setting)() const, const core::SourceInfo& checker,
                    const Token& at, const core::String& message, const Token* relatedAt,
                    const core::String& relatedMessage) {
    const ProgramOptions* options = ProgramOptions::instance();
    if (!options) return;
    const DiagnosticSetting chosen = (options->*setting)();
    if (chosen.level <= 0) return;
    reportAt(static_cast<uint32_t>(chosen.level), chosen.name, checker, at, message, relatedAt, relatedMessage);
}

}  // namespace code_model
}  // namespace compiler
