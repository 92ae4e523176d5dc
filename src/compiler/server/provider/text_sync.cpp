// Document notifications. Faulty parameters end in the binder; versions and the language id are
// not used.
#include "compiler/server/provider/text_sync.h"
#include "core/log_source.h"

#include <variant>
#include <vector>

#include "compiler/server/provider/context.h"
#include "compiler/server/server_log.h"
#include "support/json/lsp_text_sync.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

KESTRO_LOG_SOURCE(kSource);

std::string uriText(const LSP::DocumentUri& uri) { return uri.text.toStdString(); }

}  // namespace

void TextDocument_DidOpen::process(support::JSON::Exchange&, const LSP::DidOpenTextDocumentParams& params) {
    Context::DocumentChange whole;
    whole.text = params.textDocument.text.toStdString();
    context->openOrChangeDocument(uriText(params.textDocument.uri), {whole});
}

void TextDocument_DidChange::process(support::JSON::Exchange&, const LSP::DidChangeTextDocumentParams& params) {
    // Only an open document has an editor copy to change; taking the change would make the server
    // hold a text the editor does not have (a range applied to the disk's text, say).
    const std::string uri = uriText(params.textDocument.uri);
    if (!context->isOpenDocument(context->uriToPath(uri))) {
        KESTRO_SERVER_LOG_LAZY(core::Log::WARNING, kSource, "compiler::provider::TextDocument_DidChange::process", [&] {
            return core::String("Change of a document that is not open dropped: %1").arg(uri);
        });
        return;
    }
    std::vector<Context::DocumentChange> changes;
    changes.reserve(params.contentChanges.size());
    for (const LSP::TextDocumentContentChangeEvent& event : params.contentChanges) {
        Context::DocumentChange change;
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
    context->openOrChangeDocument(uri, changes);
}

void TextDocument_DidClose::process(support::JSON::Exchange&, const LSP::DidCloseTextDocumentParams& params) {
    context->closeDocument(uriText(params.textDocument.uri));
}

void TextDocument_DidSave::process(support::JSON::Exchange&, const LSP::DidSaveTextDocumentParams& params) {
    context->documentSaved(uriText(params.textDocument.uri));
}

}  // namespace compiler::provider
