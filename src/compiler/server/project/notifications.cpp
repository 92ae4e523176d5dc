// What a document shows in the editor after an analysis: its diagnostics and its semantic
// highlighting, sent for the open documents (and the errors of the other reported files) at the
// end of a reparse, and for one document after an edit applied in place. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "compiler/server/messaging.h"
#include "compiler/server/features/semantic_highlighting.h"
#include "compiler/server/project/server_project.h"
#include "compiler/server/session.h"
#include "support/json/messages.h"
#include "compiler/server/analysis/server_log.h"
#include "compiler/token.h"
#include "core/log_source.h"
#include "support/json/lsp_core.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

void ServerProject::sendDocumentDiagnostics(const std::string& path, int32_t minimumLevel) {
    // The ranges span the token at each report's position, whitespace and comments included. Each
    // spelling the editor has the document open under is a document of its own there, and gets
    // the publication (its notes into the document named the same way). A file that is not open
    // shows what a fresh analysis shows of it: none of the findings of its method bodies, which
    // only its opening (or a request for every link) resolved.
    const TokenLengthAt tokenLengths = tokenLengthsOf(*m_analysis);
    const ReportStore::Shown shown{minimumLevel, m_documents.isOpen(path)};
    for (const std::string& uri : m_documents.documentUris(path)) {
        const UriOfPath uriOf = [this, &path, &uri](const std::string& file) {
            return file == path ? uri : m_documents.documentUri(file);
        };
        reportStore.sendDocumentDiagnostics(path, shown, tokenLengths, uriOf,
                                            [](const core::String& notification) { support::JSON::send(notification); });
    }
}

support::JSON::LSP::Diagnostic ServerProject::toDiagnostic(const Report& report) {
    KESTRO_ASSERT_OWNER_THREAD(mainThread, "compiler::ServerProject::toDiagnostic");
    return publishedDiagnostic(report, *m_analysis, m_documents);
}

void ServerProject::sendSemanticHighlighting(const std::string& path) {
    const TokenPtr file = findFile(path);
    const std::vector<std::string> uris = m_documents.documentUris(path);
    support::JSON::LSP::SemanticHighlightingParams params = semanticHighlighting(uris.front(), file.get());
    for (const std::string& uri : uris) {
        params.textDocument.uri.text = core::String(uri);
        support::JSON::send(messages::semanticHighlighting(params));
    }
}

void ServerProject::sendDocumentNotifications(const std::string& path, bool withDiagnostics) {
    // After every keystroke taken in place: for a debugging log only.
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ServerProject::sendDocumentNotifications", [&] {
        return core::String("Sending document notifications for file \"%1\" ...").arg(path);
    });
    if (withDiagnostics) sendDocumentDiagnostics(path, 1);
    if (m_session.clientFacts().semanticHighlightingEnabled) sendSemanticHighlighting(path);
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::ServerProject::sendDocumentNotifications", [&] {
        return core::String("Document notifications sent for file \"%1\"").arg(path);
    });
}

void ServerProject::sendAllDocumentsNotifications(bool withDiagnostics) {
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::sendAllDocumentsNotifications",
                      "Sending all documents notifications ...");
    for (const std::string& path : m_documents.openPaths()) sendDocumentNotifications(path, withDiagnostics);
    if (withDiagnostics) {
        // A file that is not open shows only its errors.
        for (const std::string& path : reportStore.paths())
            if (!m_documents.isOpen(path)) sendDocumentDiagnostics(path, 5);
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::ServerProject::sendAllDocumentsNotifications",
                      "All documents notifications sent");
}

}  // namespace compiler
