// Definition, references and highlights: the analysis's lookups at a place, as plain results.
#include "compiler/server/features/navigation.h"

#include <utility>

#include "compiler/server/analysis/analysis.h"

namespace compiler::features {

namespace {

// The declaration at the place and its uses, with each one's file token (Analysis::findReferences).
std::vector<Reference> referencesAt(const Analysis& analysis, const std::string& path, Place at, bool everywhere,
                                    bool withDeclaration, const std::string& standardLibraryPath) {
    // Runs parallel to the returned tokens: the entry at an index is the file token of the token
    // at the same index, which the loop below relies on.
    std::vector<const Token*> files;
    std::vector<TokenPtr> tokens = analysis.findReferences(path, at.line, at.column, everywhere, withDeclaration,
                                                           standardLibraryPath, &files);
    std::vector<Reference> found;
    found.reserve(tokens.size());
    // The token pointer is moved out of its vector, while the file is kept as a raw pointer, so a
    // Reference does not keep its file token alive.
    for (size_t index = 0; index < tokens.size(); ++index) found.push_back({std::move(tokens[index]), files[index]});
    return found;
}

}  // namespace

std::optional<Definition> definition(const Analysis& analysis, const std::string& path, Place at) {
    auto [use, declaration] = analysis.lookupDefinitionLink(path, at.line, at.column);
    if (!use || !declaration || declaration->fileName().empty()) return std::nullopt;
    // Taken before the declaration is moved from: braces initialise members from left to right, so
    // asking for the file name inside them would go through a pointer already emptied.
    std::string file = declaration->fileName();
    return Definition{std::move(use), std::move(declaration), std::move(file)};
}

std::vector<Reference> references(const Analysis& analysis, const std::string& path, Place at, bool withDeclaration,
                                  const std::string& standardLibraryPath) {
    // The `true` widens the search from the file at `path` to every file.
    return referencesAt(analysis, path, at, true, withDeclaration, standardLibraryPath);
}

std::vector<Reference> documentHighlights(const Analysis& analysis, const std::string& path, Place at,
                                          const std::string& standardLibraryPath) {
    // The first `false` limits the search to `path`.
    return referencesAt(analysis, path, at, false, false, standardLibraryPath);
}

}  // namespace compiler::features
