// The formatting requests: the document is formatted whole with the editor's options, and its
// text edits, the smallest changes of blanks (all of them, or those touching the request's range),
// are the answer.
#include "compiler/server/provider/formatting.h"

#include <string>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/formatter_server.h"
#include "compiler/server/autoformat/formatter.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// Formats the document of `uri` and answers its edits, only those that touch `range` when one is
// given. A document the server does not know answers no edit; a directive whose settings cannot
// be read answers -32700 with the formatter's message, since those edits would be wrong. A
// shutdown read meanwhile stops the formatting: answered as a request that waits for the
// analysis at the shutdown is.
void answerFormatting(Context& context, support::JSON::Exchange& exchange, const LSP::DocumentUri& uri,
                      const LSP::FormattingOptions& options, const LSP::Range* range) {
    const std::string path = context.project().documents().uriToPath(uri.text.toStdString());
    const std::unique_ptr<Formatter> formatter = documentFormatter(context, path);
    core::String error;
    support::JSON::Array<LSP::TextEdit> edits;
    try {
        if (formatter->format(error, &options)) {
            // The edits apply to the text the server holds for the document, else the file's.
            std::string text;
            if (!context.project().documents().sourceText(path, text,
                                                          context.session().clientFacts().clientIsVisualStudioCode != 0))
                text.clear();
            formatter->textEdits(text, range, edits);
        } else if (!error.isEmpty()) {
            exchange.setError(-32700, error);
            return;
        }
    } catch (const ParseStopped&) {
        exchange.setError(RequestFailed, core::String("Shutting down"));
        return;
    }
    exchange.setResult(support::JSON::toJSON(edits));
}

}  // namespace

void TextDocument_Formatting::process(support::JSON::Exchange& exchange, const LSP::DocumentFormattingParams& params) {
    context->session().rememberFormattingOptions(params.options);
    context->project().whenParsed(exchange, std::make_unique<TextDocument_Formatting_MessageProcessor>(context, params));
}

void TextDocument_Formatting_MessageProcessor::run(support::JSON::Exchange& exchange) {
    answerFormatting(*context, exchange, params.textDocument.uri, params.options, nullptr);
}

void TextDocument_RangeFormatting::process(support::JSON::Exchange& exchange,
                                           const LSP::DocumentRangeFormattingParams& params) {
    context->session().rememberFormattingOptions(params.options);
    context->project().whenParsed(exchange, std::make_unique<TextDocument_RangeFormatting_MessageProcessor>(context, params));
}

void TextDocument_RangeFormatting_MessageProcessor::run(support::JSON::Exchange& exchange) {
    answerFormatting(*context, exchange, params.textDocument.uri, params.options, &params.range);
}

}  // namespace compiler::provider
