// The lines of a "textDocument/semanticHighlighting" notification, built from a document's flat
// token sequence: per line, 8 big-endian bytes per token piece (start character as 32 bits,
// UTF-16 length and highlight kind as 16 bits each) in standard Base64.
#pragma once

#include <string>

#include "support/json/lsp_core.h"

namespace compiler {

class HighlightTable;
class Token;

// Every token after `fileToken` in the flat sequence, whatever its kind, with the kind that
// `highlights` gives it; a token that spans lines gives one piece per line, and no piece covers a
// line break. Pieces of length 0 are skipped and lines without pieces get no entry.
support::JSON::Array<support::JSON::LSP::SemanticHighlightingInformation> highlightingLines(
    const Token& fileToken, const HighlightTable& highlights);

// The parameters for the document of `uri` (version 0); no lines without a file token.
support::JSON::LSP::SemanticHighlightingParams semanticHighlighting(const std::string& uri, const Token* fileToken,
                                                                    const HighlightTable& highlights);

}  // namespace compiler
