// Positions, ranges and text edits of tokens.
#include "support/json/text_edits.h"

namespace compiler {

namespace LSP = support::JSON::LSP;

namespace {

// One-based to zero-based without wrapping: the values 0 and 1 both become 0.
uint32_t zeroBased(uint64_t oneBased) { return static_cast<uint32_t>((oneBased < 2 ? 1 : oneBased) - 1); }

}  // namespace

LSP::Range Range::fromOneBased(uint64_t startLine, uint64_t startCharacter, uint64_t endLine, uint64_t endCharacter) {
    return LSP::Range{{zeroBased(startLine), zeroBased(startCharacter)}, {zeroBased(endLine), zeroBased(endCharacter)}};
}

TextEdit::Edit TextEdit::fromOneBased(uint64_t startLine, uint64_t startCharacter, uint64_t endLine,
                                      uint64_t endCharacter, const core::String& newText) {
    return Edit{Range::fromOneBased(startLine, startCharacter, endLine, endCharacter), newText};
}

TextEdit::Edit TextEdit::atPosition(const LSP::Position& position, uint64_t length, const core::String& newText) {
    // The position is already zero-based, so nothing is converted here: character 4 with length 3
    // ends at 7. The end stays on the same line, whatever the length.
    const LSP::Position end{position.line, static_cast<uint32_t>(position.character + length)};
    return Edit{LSP::Range{position, end}, newText};
}

TextEdit::Edit TextEdit::forRange(const LSP::Range& range, const core::String& newText) { return Edit{range, newText}; }

TextEdit::Edit TextEdit::insertBefore(const TokenPtr& token, const core::String& newText) {
    const LSP::Position start = positionOfToken(token, false);
    // Both ends are the same position, so the edit covers no existing text and the token itself
    // stays.
    return Edit{LSP::Range{start, start}, newText};
}

TextEdit::Edit TextEdit::removeToken(const TokenPtr& token) {
    // For a token that ends its line, the range runs to character 0 of the next line, so removing
    // it joins the two lines.
    return Edit{rangeOfToken(token, false), core::String()};
}

TextEdit::Edit TextEdit::replaceToken(const TokenPtr& token, const core::String& newText) {
    return Edit{rangeOfToken(token, false), newText};
}

LSP::Position positionOfToken(const TokenPtr& token, bool atEnd) {
    const TokenPosition& position = token->position;
    if (!atEnd) return LSP::Position{zeroBased(position.line()), zeroBased(position.column)};
    if (token->endsItsLine()) return LSP::Position{zeroBased(uint64_t(position.line()) + 1), 0};
    const LinePieces& pieces = position.linePieces;
    if (pieces.empty()) {
        // Column 3 with length 4 gives 7 one-based, so 6: the first character after the token.
        return LSP::Position{zeroBased(position.line()), zeroBased(uint64_t(position.column) + position.utf16Length)};
    }
    return LSP::Position{zeroBased(uint64_t(position.line()) + pieces.size() - 1), pieces[pieces.size() - 1].utf16Length};
}

LSP::Range rangeOfToken(const TokenPtr& token, bool wholeSubtree) {
    TokenPtr first = token;
    TokenPtr last = token;
    if (wholeSubtree) {
        // Each end is replaced on its own; a null result leaves the token in place for that end.
        if (TokenPtr found = token->firstToken()) first = std::move(found);
        if (TokenPtr found = token->lastToken()) last = std::move(found);
    }
    return LSP::Range{positionOfToken(first, false), positionOfToken(last, true)};
}

LSP::Range rangeForClient(uint32_t clientKind, const TokenPtr& token) {
    switch (clientKind) {
    case 1:
        return rangeOfToken(token, false);
    case 0: {
        // The offset form: the line that no document reaches marks the characters as offsets.
        constexpr uint32_t kOffsetLine = 0xFFFFFFFFu;
        const uint32_t offset = token->position.byteOffset();
        return LSP::Range{{kOffsetLine, offset}, {kOffsetLine, offset + token->position.utf16Length}};
    }
    // An unknown kind gets an empty range at the start of the document rather than an error.
    default:
        return LSP::Range{};
    }
}

}  // namespace compiler
