// The foldable regions of one document: runs of `#include` lines, block statements and branches,
// runs of line comments and block comments over several lines.
#pragma once

#include <string>
#include <vector>

#include "support/json/lsp_symbols.h"

namespace compiler {
class Analysis;
}

namespace compiler::features {

// The folding ranges of the document at `path`: from its token tree the runs of `#include` lines
// ("imports"), the block statements up to their `end` and the branches of `if` and `switch` up to
// the line before the next branch or the `end` ("region"), the top-level statements that the model
// lists in the start file's `___main()` (ObjectModel::mainDeclaration) met there, after the
// document's declarations; then, from its flat token sequence, the runs of line comments that
// start their lines and the block comments over several lines ("comment"). Block ranges first,
// then comment ranges; a range that would end before its start or past the document's last line
// is left out. Empty for an unknown document. Reads the analysis as it is.
std::vector<support::JSON::LSP::FoldingRange> foldingRanges(const Analysis& analysis, const std::string& path);

}  // namespace compiler::features
