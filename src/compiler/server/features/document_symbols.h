// The outline of one document: its global variables, constants, classes, instances, methods and
// properties, nested as the source nests them.
#pragma once

#include <string>
#include <vector>

#include "support/json/lsp_symbols.h"

namespace compiler {
class Analysis;
}

namespace compiler::features {

// The outline of the document at `path`, in source order, read from its significant tokens and
// the analysis's declaration tables (not from the code model): the symbols of a class's or an
// instance's block are its children, nothing inside a method, a property or another block is
// listed, and neither is an instance made inside a method. A symbol's range is its declaration's
// whole subtree, its selection range its name; an unknown declaration or type gives the detail
// "??". Its name is the declared name with `declaredNames` (Visual Studio Code shows the detail
// beside it), else the detail (other clients show the name alone). A declaration whose name is
// not typed yet is left out for every client (a symbol must have a name), and the symbols of its
// block move up to its parent. Empty for an unknown document. Reads the analysis as it is.
std::vector<support::JSON::LSP::DocumentSymbol> documentSymbols(const Analysis& analysis, const std::string& path,
                                                                bool declaredNames);

}  // namespace compiler::features
