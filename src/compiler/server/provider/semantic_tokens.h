// "textDocument/semanticTokens/full": the highlight kind of every token of one document, mapped
// to the legend announced at "initialize" and written in the protocol's relative five-number form.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compiler/server/provider/provider.h"
#include "support/json/lsp_symbols.h"

namespace compiler {
class Token;
}

namespace compiler::provider {

// Reads the params and defers the answer until the project is parsed.
class TextDocument_SemanticTokens_Full final : public MethodProvider {
public:
    using MethodProvider::MethodProvider;
    void process(support::JSON::Exchange& exchange, const support::JSON::LSP::SemanticTokensParams& params);
};

// Answers {"data": [...]} for the document's tokens; {"data": []} for a document the server does
// not know.
class TextDocument_SemanticTokens_Full_MessageProcessor final : public MessageProcessor {
public:
    TextDocument_SemanticTokens_Full_MessageProcessor(Context* context,
                                                      support::JSON::LSP::SemanticTokensParams params);
    void run(support::JSON::Exchange& exchange) override;

private:
    Context* const context;
    const support::JSON::LSP::SemanticTokensParams params;
};

// The five numbers per entry (line delta, start delta, length, type, modifiers) of the flat
// token sequence that starts at `first`: a token whose highlight kind has no type below 15 is
// left out, and a token over several lines gives one entry per line; no entry covers a line
// break (a line break gives none, a line continuation its backslash). Lines and columns of the
// tokens count from 1, so the first entry is relative to the document's start.
std::vector<uint32_t> encodeSemanticTokens(const Token& first, const std::unordered_map<uint16_t, uint32_t>& types,
                                           const std::unordered_map<uint16_t, uint64_t>& modifiers);

}  // namespace compiler::provider
