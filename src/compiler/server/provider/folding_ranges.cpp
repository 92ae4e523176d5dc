// The folding ranges' adapter: the document's path in, the ranges out.
#include "compiler/server/provider/folding_ranges.h"

#include <memory>
#include <utility>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/features/folding_ranges.h"
#include "compiler/server/provider/context.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

// Computes no ranges itself: the exchange goes to the project with a processor holding its own
// copy of the params, because `run` may come after the caller's reference has ended.
void TextDocument_FoldingRange::process(support::JSON::Exchange& exchange, const LSP::FoldingRangeParams& params) {
    context->project().whenParsed(exchange, std::make_unique<TextDocument_FoldingRange_MessageProcessor>(context, params));
}

// The params are taken by value and moved into the member, so the processor owns them; the context
// is only borrowed and must outlive it.
TextDocument_FoldingRange_MessageProcessor::TextDocument_FoldingRange_MessageProcessor(Context* context,
                                                                                       LSP::FoldingRangeParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_FoldingRange_MessageProcessor::run(support::JSON::Exchange& exchange) {
    // The path and the analysis are looked up here rather than in `process`, so the answer
    // reflects the project as it stands when it is made.
    const std::string& path = context->project().documents().uriToPath(params.textDocument.uri.text.toStdString());
    exchange.setResult(support::JSON::toJSON(features::foldingRanges(context->project().analysis(), path)));
}

}  // namespace compiler::provider
