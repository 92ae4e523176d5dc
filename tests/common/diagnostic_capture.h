// A diagnostic collector that keeps every report, installed for the life of the fixture object
// (the collector installed before is put back afterwards). Reports may arrive from several
// threads at once.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"

namespace testing_support {

class CapturingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic& diagnostic) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_diagnostics.push_back(diagnostic);
    }
    std::vector<compiler::Diagnostic> diagnostics() const {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_diagnostics;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_diagnostics.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<compiler::Diagnostic> m_diagnostics;
};

// One diagnostic reduced to what tests usually compare.
struct CapturedDiagnostic {
    uint32_t level = 0;
    std::string file;  // the document path
    uint64_t line = 0;
    uint64_t column = 0;
    std::string message;

    bool operator==(const CapturedDiagnostic&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CapturedDiagnostic& diagnostic) {
    return out << "level " << diagnostic.level << " " << diagnostic.file << ":" << diagnostic.line << ":"
               << diagnostic.column << " " << diagnostic.message;
}

// Diagnostics as "LEVEL LINE:COLUMN MESSAGE" lines, compact enough for tables of expected reports.
inline std::vector<std::string> reportLines(const std::vector<CapturedDiagnostic>& diagnostics) {
    std::vector<std::string> lines;
    for (const CapturedDiagnostic& diagnostic : diagnostics) {
        lines.push_back(std::to_string(diagnostic.level) + " " + std::to_string(diagnostic.line) + ":" +
                        std::to_string(diagnostic.column) + " " + diagnostic.message);
    }
    return lines;
}

class DiagnosticCapture {
public:
    DiagnosticCapture() : m_previous(compiler::setDiagnosticCollector(&m_collector)) {}
    ~DiagnosticCapture() { compiler::setDiagnosticCollector(m_previous); }
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    // Every report in the order it arrived.
    std::vector<compiler::Diagnostic> diagnostics() const { return m_collector.diagnostics(); }
    std::vector<CapturedDiagnostic> captured() const {
        std::vector<CapturedDiagnostic> result;
        for (const auto& diagnostic : m_collector.diagnostics()) {
            result.push_back({diagnostic.level, diagnostic.location.file.c_str(), diagnostic.location.line,
                              diagnostic.location.column, diagnostic.message.toStdString()});
        }
        return result;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& diagnostic : m_collector.diagnostics()) result.push_back(diagnostic.message.toStdString());
        return result;
    }
    size_t count() const { return m_collector.diagnostics().size(); }
    void clear() { m_collector.clear(); }

private:
    CapturingCollector m_collector;
    compiler::DiagnosticCollector* m_previous;
};

}  // namespace testing_support
