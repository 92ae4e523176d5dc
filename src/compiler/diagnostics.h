// Diagnostics of the compiler front end: the record, the collector that receives every report
// (the language server registers itself as the one collector), and the code model's reporting
// helpers through which tokens, packers and processors report problems.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/string.h"

class ProgramOptions;
struct DiagnosticSetting;

namespace compiler {

class Token;

// The related entries of a diagnostic, in order: a place and its text.
using RelatedList = std::vector<std::pair<core::SourceInfo, core::String>>;

// One diagnostic. Levels: 5 error, 4 warning, 3 information, any other value a hint.
struct Diagnostic {
    uint32_t level = 0;
    core::String code;          // the name of the option that controls it, or empty
    core::SourceInfo checker;   // the reporting code: source file, line, qualified function
    core::SourceInfo location;  // the document: path, line (from 1), column (from 1, UTF-16 units)
    core::String message;
    RelatedList related;
    // Made while a method body was resolved on its own (MethodBodyScope).
    bool ofMethodBody = false;
};

// Receives the reports of the compiler. Implementations must accept reports from several
// threads at once (files are parsed in parallel).
class DiagnosticCollector {
public:
    virtual ~DiagnosticCollector() = default;
    virtual void addError(const Diagnostic& diagnostic) = 0;
};

// Installs the collector (null removes it) and returns the one installed before. Without a
// collector a report is only logged.
DiagnosticCollector* setDiagnosticCollector(DiagnosticCollector* collector);
DiagnosticCollector* diagnosticCollector();

// While one exists on a thread, the reports made on that thread are dropped, neither filed nor
// logged: for work whose findings must not count (code that is compiled out, a tree rebuilt only
// for lookups after its reports were filed once). Nests.
class DiscardReportsScope {
public:
    DiscardReportsScope();
    ~DiscardReportsScope();
    DiscardReportsScope(const DiscardReportsScope&) = delete;
    DiscardReportsScope& operator=(const DiscardReportsScope&) = delete;
};

// While one exists on a thread, a report made on that thread that repeats one made there before
// in its life (the same text at the same place of the same document) is dropped: a parse that
// goes on after grammar errors may come to one place on several ways, and the reader needs each
// finding once. Nests: the innermost scope decides.
class UniqueReportsScope {
public:
    UniqueReportsScope();
    ~UniqueReportsScope();
    UniqueReportsScope(const UniqueReportsScope&) = delete;
    UniqueReportsScope& operator=(const UniqueReportsScope&) = delete;

    // Whether the text at the place is new to this scope; it is remembered either way.
    bool firstTime(const core::SourceInfo& location, const core::String& message);

private:
    struct Seen;
    std::unique_ptr<Seen> m_seen;
    UniqueReportsScope* m_outer;
};

// While one exists on a thread, the work on that thread is tentative: it may be given up and
// done again later in its place, so it must leave nothing behind that other work could see. A
// report made there (one that would be filed or logged) throws TentativeWorkAbandoned instead, and
// other code that would change shared state asks isTentative() and does the same before changing
// it. The thrower has changed nothing; what the work changed of its own before is the owner's to
// undo. Nests.
class TentativeScope {
public:
    TentativeScope();
    ~TentativeScope();
    TentativeScope(const TentativeScope&) = delete;
    TentativeScope& operator=(const TentativeScope&) = delete;
};

// Whether a TentativeScope exists on this thread.
bool isTentative();

// While one exists on a thread, the reports made there are findings of a method body's own
// resolution (the bodies of a document's methods, resolved when it is open or when a request
// needs every link), not of the project's analysis as such: a document shows them while it is
// open, but no analysis has them of a file that nothing opened. Nests.
class MethodBodyScope {
public:
    MethodBodyScope();
    ~MethodBodyScope();
    MethodBodyScope(const MethodBodyScope&) = delete;
    MethodBodyScope& operator=(const MethodBodyScope&) = delete;
};

// What one piece of work reported, in its order: its reports as they would have been filed, and
// the log records it wrote of its own beside them (the parse writes one, at the nesting limit).
struct ReportEvents {
    struct LogRecord {
        uint32_t level = 0;  // a core::Log level
        core::SourceInfo checker, location;
        core::String message;
    };
    struct Event {
        // Exactly one is set; a report goes to the collector it was made for (null: logged).
        std::unique_ptr<Diagnostic> report;
        DiagnosticCollector* collector = nullptr;
        std::unique_ptr<LogRecord> log;
    };
    std::vector<Event> events;

    // Files the reports with the installed collector (or logs them where none is installed) and
    // writes the log records, in their order: as if they were made now, on this thread (inside a
    // capture other than the one that kept them, that capture keeps them).
    void replay() const;
};

// While one exists on a thread, what that thread reports (after the scopes above had their say:
// a report that would be dropped is dropped, tentative work still throws) and the log records
// written through code_model::logParseRecord are kept in its events instead, neither filed nor
// logged. The innermost scope keeps them. A parse runs in one, so that its findings are a value
// of its own, filed once the parse is over.
class CaptureReportsScope {
public:
    CaptureReportsScope();
    ~CaptureReportsScope();
    CaptureReportsScope(const CaptureReportsScope&) = delete;
    CaptureReportsScope& operator=(const CaptureReportsScope&) = delete;

    ReportEvents& captured() { return m_events; }

private:
    ReportEvents m_events;
    CaptureReportsScope* m_outer;
};

// What tentative work throws where it would leave something behind; not a std::exception, so
// that handlers of ordinary failures let it pass.
struct TentativeWorkAbandoned {};

namespace code_model {

// Document locations of diagnostics, built from tokens.
struct SourceLocation {
    // The token's line and column in the given document.
    static core::SourceInfo fromToken(const Token& token, const std::string& documentPath);
    // The token's line and column in its own document (Token::fileName), with no function text.
    static core::SourceInfo fromNode(const Token& token);
    // The same; an empty location without a token.
    static core::SourceInfo fromNode(const std::shared_ptr<Token>& token);
};

// Files one diagnostic with its code text (the controlling option's name, or empty) and related
// entries in the current collector, or logs it when there is none. Every helper below ends here.
void report(uint32_t level, const core::String& code, const core::SourceInfo& checker,
            const core::SourceInfo& location, const core::String& message, RelatedList related = {});

// The same at the level an optional diagnostic's option sets, with the option's name as code:
// nothing at level 0 or when no settings exist.
void reportIfEnabled(DiagnosticSetting (ProgramOptions::*setting)() const, const core::SourceInfo& checker,
                     const core::SourceInfo& location, const core::String& message, RelatedList related = {});

// Writes a log record of the work on this thread that is no report (a parse's own): kept beside
// the reports while a CaptureReportsScope is open, so that they stay in their order, else logged.
void logParseRecord(uint32_t logLevel, const core::SourceInfo& checker, const core::SourceInfo& location,
                    const core::String& message);

// The same for a given collector (null: the report is only logged).
void report(DiagnosticCollector* collector, uint32_t level, const core::String& code, const core::SourceInfo& checker,
            const core::SourceInfo& location, const core::String& message, RelatedList related = {});

// Reports with one or two related entries whose texts are rendered from their formatters; the
// `To` forms name the collector and the code text, the others use the installed collector and
// an empty code.
void reportWithRelatedTo(DiagnosticCollector* collector, uint32_t level, const core::String& code,
                         const core::SourceInfo& checker, const core::SourceInfo& location,
                         const core::String& message, core::SourceInfo relatedLocation,
                         core::string::Formatter related);
void reportWithTwoRelatedTo(DiagnosticCollector* collector, uint32_t level, const core::String& code,
                            const core::SourceInfo& checker, const core::SourceInfo& location,
                            const core::String& message, core::SourceInfo firstLocation,
                            core::string::Formatter first, core::SourceInfo secondLocation,
                            core::string::Formatter second);
void reportWithRelated(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                       const core::String& message, core::SourceInfo relatedLocation, core::string::Formatter related);
void reportWithTwoRelated(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                          const core::String& message, core::SourceInfo firstLocation, core::string::Formatter first,
                          core::SourceInfo secondLocation, core::string::Formatter second);

// An optional diagnostic given its setting: nothing at level 0, otherwise at the setting's level
// with the option's name as code.
void reportIfEnabled(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                     const core::SourceInfo& location, const core::String& message, RelatedList related = {});
void reportIfEnabledWithRelated(const DiagnosticSetting& setting, const core::SourceInfo& checker,
                                const core::SourceInfo& location, const core::String& message,
                                core::SourceInfo relatedLocation, core::string::Formatter related);

// Files one diagnostic with an empty code text and no related information in the current
// collector, or logs it when there is none. Never throws on its own (tentative work aside).
void reportError(uint32_t level, const core::SourceInfo& checker, const core::SourceInfo& location,
                 const core::String& message);

// Files one diagnostic at a token with a code text (the controlling option's name, or empty)
// and, when `relatedAt` is given, one related entry; logs it when there is no collector.
void reportAt(uint32_t level, const core::String& code, const core::SourceInfo& checker, const Token& at,
              const core::String& message, const Token* relatedAt = nullptr,
              const core::String& relatedMessage = core::String());

// An optional diagnostic: reported at the level its option sets, with the option's name as its
// code; nothing at level 0 or when no settings exist.
void reportOptional(DiagnosticSetting (ProgramOptions::*setting)() const, const core::SourceInfo& checker,
                    const Token& at, const core::String& message, const Token* relatedAt = nullptr,
                    const core::String& relatedMessage = core::String());

}  // namespace code_model
}  // namespace compiler
