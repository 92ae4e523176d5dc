// The semantic tokens of one document: a counting pass that reserves the whole answer, then the
// encoding pass over the same flat token sequence.
#include "compiler/server/provider/semantic_tokens.h"

#include <memory>
#include <utility>

#include "compiler/server/provider/context.h"
#include "compiler/token.h"
#include "support/json/messages.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;

namespace {

// The legend has 15 token types; a kind mapped beyond them is never sent.
constexpr uint32_t kTokenTypeCount = 15;

// The type index of a token's highlight kind, or false when the token is not sent.
bool typeOf(const Token& token, const std::unordered_map<uint16_t, uint32_t>& types, uint32_t& type) {
    const auto found = types.find(token.highlightKind);
    if (found == types.end() || found->second >= kTokenTypeCount) return false;
    type = found->second;
    return true;
}

}  // namespace

std::vector<uint32_t> encodeSemanticTokens(const Token& first, const std::unordered_map<uint16_t, uint32_t>& types,
                                           const std::unordered_map<uint16_t, uint64_t>& modifiers) {
    // Counting pass: one entry per line that a token's text covers (a line break is no entry, so
    // no entry runs over the end of its line, as clients without multi-line tokens need).
    size_t entries = 0;
    uint32_t type = 0;
    // Holding the current token keeps it alive while the walk reads it.
    TokenPtr keep;
    for (const Token* token = &first; token;) {
        if (typeOf(*token, types, type)) token->forEachLinePart([&](uint32_t, uint32_t, uint32_t) { ++entries; });
        keep = token->next().lock();
        token = keep.get();
    }
    std::vector<uint32_t> data;
    data.reserve(entries * 5);

    uint32_t previousLine = 1;
    uint32_t previousColumn = 1;
    const auto emit = [&](uint32_t line, uint32_t column, uint32_t length, uint32_t tokenType, uint32_t bits) {
        const uint32_t deltaLine = line - previousLine;
        data.push_back(deltaLine);
        data.push_back(deltaLine == 0 ? column - previousColumn : column - 1);
        data.push_back(length);
        data.push_back(tokenType);
        data.push_back(bits);
        previousLine = line;
        previousColumn = column;
    };
    for (const Token* token = &first; token;) {
        if (typeOf(*token, types, type)) {
            const auto found = modifiers.find(token->highlightKind);
            // The legend has 17 modifier bits, so the set always fits the protocol's 32 bits.
            const uint32_t bits = found == modifiers.end() ? 0 : static_cast<uint32_t>(found->second);
            token->forEachLinePart(
                [&](uint32_t line, uint32_t column, uint32_t length) { emit(line, column, length, type, bits); });
        }
        keep = token->next().lock();
        token = keep.get();
    }
    return data;
}

void TextDocument_SemanticTokens_Full::process(support::JSON::Exchange& exchange,
                                               const LSP::SemanticTokensParams& params) {
    context->whenParsed(exchange, std::make_unique<TextDocument_SemanticTokens_Full_MessageProcessor>(context, params));
}

TextDocument_SemanticTokens_Full_MessageProcessor::TextDocument_SemanticTokens_Full_MessageProcessor(
    Context* context, LSP::SemanticTokensParams params)
    : context(context), params(std::move(params)) {}

void TextDocument_SemanticTokens_Full_MessageProcessor::run(support::JSON::Exchange& exchange) {
    LSP::SemanticTokens result;
    if (const TokenPtr file = context->findFile(params.textDocument.uri.text.toStdString()))
        result.data = encodeSemanticTokens(*file, context->legend().kindToTokenType, context->legend().kindToTokenModifiers);
    exchange.setResult(support::JSON::toJSON(result));
}

}  // namespace compiler::provider
