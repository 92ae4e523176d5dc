// The code actions: the quick fixes of the diagnostics the editor lists.
#include "compiler/server/provider/code_actions.h"

#include <memory>
#include <string>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/quick_fixes.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

void TextDocument_CodeAction::process(support::JSON::Exchange& exchange, const LSP::CodeActionParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_CodeAction_MessageProcessor>(context, params));
}

void TextDocument_CodeAction_MessageProcessor::run(support::JSON::Exchange& exchange) {
    static const core::String title("Apply magic");
    DocumentStore& documents = context->project().documents();
    const core::String& uri = params.textDocument.uri.text;
    const std::string& path = documents.uriToPath(uri.toStdString());
    const std::string text = documents.fileText(path);
    const Analysis& analysis = context->project().analysis();
    support::JSON::Array<LSP::CodeAction> actions;
    for (const LSP::Diagnostic& diagnostic : params.context.diagnostics) {
        features::QuickFixEdits edits = features::quickFix(analysis, path, text, diagnostic);
        if (edits.empty()) continue;
        LSP::CodeAction action;
        action.title = title;
        action.kind = LSP::CodeActionKind::QuickFix;
        action.diagnostics.emplace().push_back(diagnostic);
        // The edit answers this request: it names the document as the request does, whatever
        // spelling the document was opened with.
        action.edit.emplace().changes.emplace().emplace(uri, std::move(edits));
        actions.push_back(std::move(action));
    }
    exchange.setResult(support::JSON::toJSON(actions));
}

}  // namespace compiler::provider
