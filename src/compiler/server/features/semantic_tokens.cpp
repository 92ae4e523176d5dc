// The semantic tokens of one document: a counting pass that reserves the whole answer, then the
// encoding pass over the same flat token sequence.
#include "compiler/server/features/semantic_tokens.h"

#include <memory>

#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/highlight_table.h"
#include "compiler/token.h"

namespace compiler::features {

namespace {

// The legend has 15 token types; a kind mapped beyond them is never sent.
constexpr uint32_t kTokenTypeCount = 15;

// The type index of a highlight kind, or false when a token of that kind is not sent.
bool typeOf(uint16_t kind, const TokenTypeOfKind& types, uint32_t& type) {
    const auto found = types.find(kind);
    if (found == types.end() || found->second >= kTokenTypeCount) return false;
    type = found->second;
    return true;
}

}  // namespace

std::vector<uint32_t> encodeSemanticTokens(const Token& first, const TokenTypeOfKind& types,
                                           const TokenModifiersOfKind& modifiers, const HighlightTable& highlights) {
    // Counting pass: one entry per line that a token's text covers (a line break is no entry, so
    // no entry runs over the end of its line, as clients without multi-line tokens need).
    size_t entries = 0;
    uint32_t type = 0;
    // Holding the current token keeps it alive while the walk reads it.
    TokenPtr keep;
    for (const Token* token = &first; token;) {
        if (typeOf(highlights.kindOf(*token), types, type))
            token->forEachLinePart([&](uint32_t, uint32_t, uint32_t) { ++entries; });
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
        const uint16_t kind = highlights.kindOf(*token);
        if (typeOf(kind, types, type)) {
            const auto found = modifiers.find(kind);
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

std::vector<uint32_t> semanticTokens(const Analysis& analysis, const std::string& path, const TokenTypeOfKind& types,
                                     const TokenModifiersOfKind& modifiers) {
    const TokenPtr file = analysis.findFile(path);
    return file ? encodeSemanticTokens(*file, types, modifiers, analysis.highlights()) : std::vector<uint32_t>();
}

}  // namespace compiler::features
