// Document notifications. Faulty parameters end in the binder; the language id is not used, the
// versions are kept for the edits the server sends.
#include "compiler/server/provider/text_sync.h"
#include "core/log_source.h"

#include <variant>
#include <vector>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/analysis/server_log.h"
#include "support/json/lsp_text_sync.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);

std::string uriText(const LSP::DocumentUri& uri) { return uri.text.toStdString(); }

// Editors open the standard library text beside the executable as the target of a definition.
// It is the server's own and read-only: whatever the editor does with its copy changes nothing of
// the project, so its notifications store no text, analyse nothing, report nothing and schedule
// no reparse. Requests in it read the library's declarations by line, never a parse of the copy.
bool isLibraryDocument(Context& context, const std::string& uri, const char* function) {
    if (!context.project().documents().isStandardLibrary(context.project().documents().uriToPath(uri))) return false;
    KESTRO_SERVER_LOG_LAZY(core::Log::INFO, kSource, function, [&] {
        return core::String("Standard library document left alone (the server's own text): %1").arg(uri);
    });
    return true;
}

}  // namespace

void TextDocument_DidOpen::process(support::JSON::Exchange&, const LSP::DidOpenTextDocumentParams& params) {
    const std::string uri = uriText(params.textDocument.uri);
    if (isLibraryDocument(*context, uri, "compiler::provider::TextDocument_DidOpen::process")) return;
    context->project().openDocument(uri, params.textDocument.text.toStdString(), params.textDocument.version);
}

void TextDocument_DidChange::process(support::JSON::Exchange&, const LSP::DidChangeTextDocumentParams& params) {
    const std::string uri = uriText(params.textDocument.uri);
    if (isLibraryDocument(*context, uri, "compiler::provider::TextDocument_DidChange::process")) return;
    // Only an open document has an editor copy to change; taking the change would make the server
    // hold a text the editor does not have (a range applied to the disk's text, say).
    if (!context->project().documents().isOpen(context->project().documents().uriToPath(uri))) {
        KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, "compiler::provider::TextDocument_DidChange::process", [&] {
            return core::String("Change of a document that is not open dropped: %1").arg(uri);
        });
        return;
    }
    std::vector<Project::DocumentChange> changes;
    changes.reserve(params.contentChanges.size());
    for (const LSP::TextDocumentContentChangeEvent& event : params.contentChanges) {
        Project::DocumentChange change;
        if (const auto* ranged = std::get_if<LSP::TextDocumentContentChangeEvent1>(&event)) {
            change.ranged = true;
            change.startLine = ranged->range.start.line;
            change.startCharacter = ranged->range.start.character;
            change.endLine = ranged->range.end.line;
            change.endCharacter = ranged->range.end.character;
            change.text = ranged->text.toStdString();
        } else {
            change.text = std::get<LSP::TextDocumentContentChangeEvent2>(event).text.toStdString();
        }
        changes.push_back(std::move(change));
    }
    context->project().changeDocument(uri, changes, params.textDocument.version);
}

void TextDocument_DidClose::process(support::JSON::Exchange&, const LSP::DidCloseTextDocumentParams& params) {
    const std::string uri = uriText(params.textDocument.uri);
    if (isLibraryDocument(*context, uri, "compiler::provider::TextDocument_DidClose::process")) return;
    context->project().closeDocument(uri);
}

void TextDocument_DidSave::process(support::JSON::Exchange&, const LSP::DidSaveTextDocumentParams& params) {
    const std::string uri = uriText(params.textDocument.uri);
    if (isLibraryDocument(*context, uri, "compiler::provider::TextDocument_DidSave::process")) return;
    context->project().documentSaved(uri);
}

}  // namespace compiler::provider
