// "textDocument/foldingRange": the foldable regions of one document, read from its token tree
// (include runs, block statements and branches) and its flat token sequence (comments).
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "compiler/token.h"
#include "core/string.h"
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

    // Adds the ranges of one child list and, recursively, of the lists below it: runs of
    // `#include` lines ("imports"), block statements up to their `end` and the branches of `if`
    // and `switch` up to the line before the next branch or the `end` ("region").
    void collectBlockRanges(const TokenList& list);

private:
    // Adds the block ranges of the lists of the file tokens of this document found below `token`
    // (the statements that the analysis moved out of the document's own tree).
    void collectMovedStatements(const TokenPtr& token);
    // Adds the runs of line comments that stand at the start of their lines and the block
    // comments over several lines ("comment"), walking the flat sequence from `first`; returns
    // the document's last line (zero-based).
    uint32_t collectCommentRanges(const TokenPtr& first);
    // A range over the one-based lines `from` to `to`; none when `to` is before `from` or a line
    // is 0 (a token without position).
    void add(uint32_t from, uint32_t to, support::JSON::LSP::FoldingRangeKind kind);
    // A branch at the one-based line `from` that ends before the line `next` of the token after
    // it: none when that token shares the branch's line.
    void addBranch(uint32_t from, uint32_t next);

    Context* const context;
    const support::JSON::LSP::FoldingRangeParams params;
    // The ranges of the running request, and the path of its document.
    std::vector<support::JSON::LSP::FoldingRange> ranges;
    core::String documentPath;
};

}  // namespace compiler::provider
