// Protocol positions, ranges and text edits made from tokens and one-based numbers: the one
// place where a token's coordinates (lines and UTF-16 columns from 1) become the protocol's
// (both from 0), and where the end of a token is worked out. Pure functions; none fails. A layer
// of its own between the front end and the records below and everything that reports a place
// above (the features, the formatter, the providers), kept beside the records so that the
// formatter reaches it without going through the server.
#pragma once

#include <cstdint>

#include "compiler/token.h"
#include "support/json/lsp_core.h"

namespace compiler {

struct Range {
    // Each number converted from one-based to zero-based (0 and 1 both give 0).
    static support::JSON::LSP::Range fromOneBased(uint64_t startLine, uint64_t startCharacter, uint64_t endLine,
                                                  uint64_t endCharacter);
};

struct TextEdit {
    using Edit = support::JSON::LSP::TextEdit;

    static Edit fromOneBased(uint64_t startLine, uint64_t startCharacter, uint64_t endLine, uint64_t endCharacter,
                             const core::String& newText);
    // From `position` to `length` UTF-16 units further on the same line; length 0 inserts.
    static Edit atPosition(const support::JSON::LSP::Position& position, uint64_t length, const core::String& newText);
    static Edit forRange(const support::JSON::LSP::Range& range, const core::String& newText);
    // An insertion at the token's start.
    static Edit insertBefore(const TokenPtr& token, const core::String& newText);
    static Edit removeToken(const TokenPtr& token);
    static Edit replaceToken(const TokenPtr& token, const core::String& newText);
};

// The start of the token, or its exclusive end. Newline tokens and line-continuation whitespace
// (a backslash first) end at the start of the next line; a token spread over lines ends on its
// last line.
support::JSON::LSP::Position positionOfToken(const TokenPtr& token, bool atEnd);
// From the token's start to its end; with `wholeSubtree`, from the start of the subtree's first
// token to the end of its last one (noise and roles included, file and synthetic tokens not),
// the token itself standing in where the subtree has no such token.
support::JSON::LSP::Range rangeOfToken(const TokenPtr& token, bool wholeSubtree);
// The token's range in the form the connected client reads: line/character positions for
// "Visual Studio Code" (client kind 1); for any other client (kind 0) the offset form, both lines
// 0xFFFFFFFF, the start character the token's byte offset and the end character that offset plus
// the token's UTF-16 length; zeros for a kind that is neither.
support::JSON::LSP::Range rangeForClient(uint32_t clientKind, const TokenPtr& token);

}  // namespace compiler
