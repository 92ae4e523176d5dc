// What a document shows in the editor after an analysis (document_notifications.h). Main thread.
#include "compiler/server/project/document_notifications.h"

#include <optional>
#include <string>
#include <vector>

#include "compiler/server/messaging.h"
#include "compiler/server/features/semantic_highlighting.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/report_store.h"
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

void DocumentNotifications::diagnostics(const std::string& path, int32_t minimumLevel) const {
    // The ranges span the token at each report's position, whitespace and comments included. Each
    // spelling the editor has the document open under is a document of its own there, and gets
    // the publication (its notes into the document named the same way). A file that is not open
    // shows what a fresh analysis shows of it: none of the findings of its method bodies, which
    // only its opening (or a request for every link) resolved.
    const TokenLengthAt tokenLengths = tokenLengthsOf(analysis);
    const ReportStore::Shown shown{minimumLevel, documents.isOpen(path)};
    for (const std::string& uri : documents.documentUris(path)) {
        const UriOfPath uriOf = [this, &path, &uri](const std::string& file) {
            return file == path ? uri : documents.documentUri(file);
        };
        reports.sendDocumentDiagnostics(path, shown, tokenLengths, uriOf,
                                            [](const core::String& notification) { support::JSON::send(notification); });
    }
}

void DocumentNotifications::highlighting(const std::string& path) const {
    const TokenPtr file = analysis.findFile(path);
    const std::vector<std::string> uris = documents.documentUris(path);
    support::JSON::LSP::SemanticHighlightingParams params =
        semanticHighlighting(uris.front(), file.get(), analysis.highlights());
    for (const std::string& uri : uris) {
        params.textDocument.uri.text = core::String(uri);
        support::JSON::send(messages::semanticHighlighting(params));
    }
}

void DocumentNotifications::document(const std::string& path, bool withDiagnostics) const {
    // After every keystroke taken in place: for a debugging log only.
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::DocumentNotifications::document", [&] {
        return core::String("Sending document notifications for file \"%1\" ...").arg(path);
    });
    if (withDiagnostics) diagnostics(path, 1);
    if (client.semanticHighlightingEnabled) highlighting(path);
    KESTRO_SERVER_LOG_LAZY(core::Log::DEBUG, kSource, "compiler::DocumentNotifications::document", [&] {
        return core::String("Document notifications sent for file \"%1\"").arg(path);
    });
}

void DocumentNotifications::all(bool withDiagnostics) const {
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DocumentNotifications::all",
                      "Sending all documents notifications ...");
    for (const std::string& path : documents.openPaths()) document(path, withDiagnostics);
    if (withDiagnostics) {
        // A file that is not open shows only its errors.
        for (const std::string& path : reports.paths())
            if (!documents.isOpen(path)) diagnostics(path, 5);
    }
    KESTRO_SERVER_LOG(core::Log::INFO, kSource, "compiler::DocumentNotifications::all",
                      "All documents notifications sent");
}

void DocumentNotifications::none(const std::string& uri) {
    support::JSON::LSP::PublishDiagnosticsParams params;
    params.uri.text = core::String(uri);
    support::JSON::send(messages::publishDiagnostics(params));
}

}  // namespace compiler
