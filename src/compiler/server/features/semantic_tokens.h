// The semantic tokens of one document: the highlight kind of every token, mapped to the legend's
// token types and modifiers, in the protocol's relative five-number form.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace compiler {
class Analysis;
class HighlightTable;
class Token;
}  // namespace compiler

namespace compiler::features {

// The legend's tables by highlight kind: the token type index, and the modifier bits.
using TokenTypeOfKind = std::unordered_map<uint16_t, uint32_t>;
using TokenModifiersOfKind = std::unordered_map<uint16_t, uint64_t>;

// The five numbers per entry (line delta, start delta, length, type, modifiers) of the flat
// token sequence that starts at `first`: a token whose highlight kind (the one `highlights` gives
// it) has no type below 15 is left out, and a token over several lines gives one entry per line;
// no entry covers a line break (a line break gives none, a line continuation its backslash).
// Lines and columns of the tokens count from 1, so the first entry is relative to the document's
// start.
std::vector<uint32_t> encodeSemanticTokens(const Token& first, const TokenTypeOfKind& types,
                                           const TokenModifiersOfKind& modifiers, const HighlightTable& highlights);

// The encoding of the document at `path` from its file token on, with the highlight kinds of the
// analysis's resolutions so far; empty for an unknown document. Reads the analysis as it is.
std::vector<uint32_t> semanticTokens(const Analysis& analysis, const std::string& path, const TokenTypeOfKind& types,
                                     const TokenModifiersOfKind& modifiers);

}  // namespace compiler::features
