// Completion: the feature's items at the cursor as the protocol's items, in the order they come.
#include "compiler/server/provider/completion.h"

#include <memory>
#include <utility>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/features/completion.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/position_params.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

support::JSON::Optional<core::String> unlessEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return core::String(text);
}

// The protocol items of a list, in its order: label and kind always, the detail, documentation
// (a plain string), sort text and insert text only when not empty.
support::JSON::Array<LSP::CompletionItem> completionItems(const CompletionList& list) {
    support::JSON::Array<LSP::CompletionItem> items;
    items.reserve(list.items.size());
    for (const CompletionItem& item : list.items) {
        LSP::CompletionItem& converted = items.emplace_back();
        converted.label = core::String(item.label);
        converted.kind = static_cast<LSP::CompletionItemKind>(item.kind);
        converted.detail = unlessEmpty(item.detail);
        if (!item.documentation.empty()) {
            converted.documentation =
                support::JSON::Variant<core::String, LSP::MarkupContent>(core::String(item.documentation));
        }
        converted.sortText = unlessEmpty(item.sortText);
        converted.insertText = unlessEmpty(item.insertText);
    }
    return items;
}

}  // namespace

void TextDocument_Completion::process(support::JSON::Exchange& exchange, const LSP::CompletionParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_Completion_MessageProcessor>(context, params));
}

TextDocument_Completion_MessageProcessor::TextDocument_Completion_MessageProcessor(Context* context,
                                                                                   LSP::CompletionParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_Completion_MessageProcessor::run(support::JSON::Exchange& exchange) {
    const CompletionList list = features::completion(context->project().analysis(), pathOf(*context, params), placeOf(params));
    if (list.items.empty()) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    exchange.setResult(support::JSON::toJSON(completionItems(list)));
}

}  // namespace compiler::provider
