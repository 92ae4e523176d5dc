// The links of `#include` file names: each name leads to the included file and shows it in a
// hover. The analysis moves every file's top-level statements, includes among them, into the
// body of the generated `___main`, so the walk starts there.
#pragma once

#include <memory>
#include <vector>

#include "compiler/object_model/hover_generators.h"
#include "compiler/token.h"

namespace compiler {

class Analysis;

// One directive's link: its hover generator holds the string literal of the directive (`token`)
// and the file token that the analysis holds for the included file (`declarationToken`).
struct IncludeLink {
    std::shared_ptr<FilenameHoverGenerator> generator;
    const TokenPtr& fileName() const { return generator->token; }
    const TokenPtr& includedFile() const { return generator->declarationToken; }
};

// The links of every `#include` below `mainBody` (the body token of `___main`) whose file the
// analysis holds.
std::vector<IncludeLink> findIncludeLinks(const Analysis& analysis, const TokenPtr& mainBody);

}  // namespace compiler
