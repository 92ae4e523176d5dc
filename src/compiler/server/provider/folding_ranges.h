// "textDocument/foldingRange": the foldable regions of one document (include runs, block
// statements and branches, comments), answered from the folding feature
// (features/folding_ranges.h).
#pragma once

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_FoldingRange final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::FoldingRangeParams& params);
};

// Answers an array of folding ranges, block ranges first, then comment ranges; an empty array
// when nothing folds or the document is unknown.
class TextDocument_FoldingRange_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_FoldingRange_MessageProcessor(Context* context, support::JSON::LSP::FoldingRangeParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::FoldingRangeParams params;
};

}  // namespace compiler::provider
