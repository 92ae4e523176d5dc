// The editor's session: the watches of its document notifications and the options it formats with.
#include "compiler/server/session.h"

#include <utility>
#include <vector>

#include "support/json/lsp_formatting.h"

namespace compiler {

Session::Session(SemanticLegend legend) : m_legend(std::move(legend)) {}

Session::~Session() = default;

void Session::rememberFormattingOptions(const support::JSON::LSP::FormattingOptions& options) {
    m_formattingOptions = std::make_unique<support::JSON::LSP::FormattingOptions>(options);
}

uint64_t Session::watchDocuments(DocumentWatch watch) {
    m_documentWatches.emplace(++m_lastDocumentWatch, std::move(watch));
    return m_lastDocumentWatch;
}

void Session::stopWatchingDocuments(uint64_t watch) { m_documentWatches.erase(watch); }

void Session::runDocumentWatches(const std::string& path) {
    if (m_documentWatches.empty()) return;
    // A watch may stop itself or another, or start one: each watch that is still there when its
    // turn comes runs once, on a copy of what it holds.
    std::vector<uint64_t> watches;
    watches.reserve(m_documentWatches.size());
    for (const auto& entry : m_documentWatches) watches.push_back(entry.first);
    for (const uint64_t number : watches) {
        const auto watch = m_documentWatches.find(number);
        if (watch == m_documentWatches.end()) continue;
        const DocumentWatch run = watch->second;
        run(path);
    }
}

}  // namespace compiler
