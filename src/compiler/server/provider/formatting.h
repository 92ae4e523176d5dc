// The editor's formatting requests: the whole document, or the edits of the whole document that
// touch a range. Both wait for the parsed project and answer the formatter's text edits.
#pragma once

#include <memory>

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_formatting.h"

namespace compiler::provider {

// "textDocument/formatting".
class TextDocument_Formatting final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DocumentFormattingParams& params);
};

class TextDocument_Formatting_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_Formatting_MessageProcessor(Context* context, support::JSON::LSP::DocumentFormattingParams params)
        : context(context), params(std::move(params)) {}
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::DocumentFormattingParams params;
};

// "textDocument/rangeFormatting": the whole document is formatted; the range only selects which
// of its edits are sent.
class TextDocument_RangeFormatting final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::DocumentRangeFormattingParams& params);
};

class TextDocument_RangeFormatting_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_RangeFormatting_MessageProcessor(Context* context,
                                                  support::JSON::LSP::DocumentRangeFormattingParams params)
        : context(context), params(std::move(params)) {}
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::DocumentRangeFormattingParams params;
};

}  // namespace compiler::provider
