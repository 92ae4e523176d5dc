// Hover: the feature's text at the cursor as Markdown, with the range of the name it describes in
// the client's form.
#include "compiler/server/provider/hover.h"

#include <memory>
#include <optional>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/hover.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/position_params.h"
#include "support/json/text_edits.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

std::string ServerHoverContext::uriOf(const std::string& path) const { return context.project().documents().documentUri(path); }

// Empty as long as no project root is known, so the hover texts can't count on a folder here.
std::string ServerHoverContext::projectFolder() const { return context.project().projectRootText(); }

void TextDocument_Hover::process(support::JSON::Exchange& exchange, const LSP::HoverParams& params) {
    // The processor keeps its own copy of the params, because it may run long after this call has
    // returned and the caller's params are gone.
    context->project().whenParsed(exchange, std::make_unique<TextDocument_Hover_MessageProcessor>(context, params));
}

TextDocument_Hover_MessageProcessor::TextDocument_Hover_MessageProcessor(Context* context, LSP::HoverParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_Hover_MessageProcessor::run(support::JSON::Exchange& exchange) {
    // Holds only a reference to the context, so it is made for this one answer and goes with it.
    const ServerHoverContext hoverContext(*context);
    const std::optional<features::Hover> found =
        features::hover(context->project().analysis(), pathOf(*context, params), placeOf(params), hoverContext);
    // Finding nothing to describe is an ordinary outcome: the request succeeds with null and sets
    // no error.
    if (!found) {
        exchange.setResult(support::JSON::details::nullValue());
        return;
    }
    LSP::Hover hover;
    // A reference into `hover`, so the kind and text set through it land in the answer itself.
    LSP::MarkupContent& markup = hover.markup();
    markup.kind = LSP::MarkupKind::Markdown;
    markup.value = found->text;
    // The range's form depends on the client, so the token's own range is converted before it is
    // sent.
    hover.range = rangeForClient(context->session().clientFacts().clientIsVisualStudioCode, found->token);
    exchange.setResult(support::JSON::toJSON(hover));
}

}  // namespace compiler::provider
