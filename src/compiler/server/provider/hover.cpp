// Hover: the generator's text, written on the first request and kept with the generator until
// the next reparse replaces the link tables.
#include "compiler/server/provider/hover.h"

#include <memory>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/hover_markdown.h"
#include "compiler/server/provider/context.h"
#include "support/json/text_edits.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

std::string ServerHoverContext::uriOf(const std::string& path) const { return DocumentStore::pathToUri(path); }

std::string ServerHoverContext::projectFolder() const { return context.projectRootText(); }

void TextDocument_Hover::process(support::JSON::Exchange& exchange, const LSP::HoverParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_Hover_MessageProcessor>(context, params));
}

TextDocument_Hover_MessageProcessor::TextDocument_Hover_MessageProcessor(Context* context, LSP::HoverParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_Hover_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const std::shared_ptr<HoverGenerator> generator =
        context->lookupHoverLink(params.textDocument.uri.text.toStdString(), uint64_t{params.position.line} + 1,
                                 uint64_t{params.position.character} + 1);
    if (!generator || !generator->token) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    // The text is written and read on the main thread only, like every provider's work.
    const ServerHoverContext hoverContext(*context);
    HoverMarkdown writer(hoverContext);
    const core::String& text = generator->text(writer);
    // A generator whose item is gone has nothing to show.
    if (text.isEmpty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    LSP::Hover hover;
    LSP::MarkupContent& markup = hover.markup();
    markup.kind = LSP::MarkupKind::Markdown;
    markup.value = text;
    hover.range = rangeForClient(context->clientFacts().clientIsVisualStudioCode, generator->token);
    exchange.setResult(support::JSON::toJSON(hover));
}

}  // namespace compiler::provider
