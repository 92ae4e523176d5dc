// Definition, references and document highlights: the moves between a name and its declaration,
// read from the definition links of an analysis (nothing is analysed when they are asked).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/server/features/place.h"
#include "compiler/token.h"

namespace compiler {

class Analysis;

namespace features {

// The name at a place and the declaration it leads to.
struct Definition {
    // The name (the origin of the move).
    TokenPtr use;
    // Its declaration: a file token for the name of an included file, which stands for the whole
    // file.
    TokenPtr declaration;
    // The declaration's file as its tokens name it: a path, or "stdlib.k" for the standard library.
    std::string file;
};

// The definition of the name at `at` in `path` (or of the name right before it). Nothing without
// a linked name, or when the declaration stands in no file. Needs the analysis as it is (the
// open documents resolved).
std::optional<Definition> definition(const Analysis& analysis, const std::string& path, Place at);

// A place that refers to a symbol: its token and the file token it lies below.
struct Reference {
    TokenPtr token;
    const Token* file = nullptr;
};

// The uses in every file of the symbol at `at` in `path`, sorted by path, line and column, and
// with `withDeclaration` its declaration too (only for a name that links or is linked to).
// `standardLibraryPath` is the path the editor knows the standard library text under; a place
// in that document names the item declared on its line, whatever the column. Needs every file
// resolved first.
std::vector<Reference> references(const Analysis& analysis, const std::string& path, Place at, bool withDeclaration,
                                  const std::string& standardLibraryPath);

// The declaration and the uses in `path` alone of the symbol at `at` (the token at the place
// alone when it names nothing), sorted by line and column; nothing when there is no token there.
// Needs every file resolved first, as references() does.
std::vector<Reference> documentHighlights(const Analysis& analysis, const std::string& path, Place at,
                                          const std::string& standardLibraryPath);

}  // namespace features
}  // namespace compiler
