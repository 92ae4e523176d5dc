// The links of `#include` file names: each name leads to the included file and shows it in a
// hover. The analysis moves every file's top-level statements, includes among them, into the
// body of the generated `___main`, so the walk starts there.
#pragma once

#include <memory>
#include <vector>

#include "compiler/token.h"

namespace compiler {

class Analysis;
class HoverGenerator;

struct IncludeLink {
    TokenPtr fileName;     // the string literal of the directive
    TokenPtr includedFile; // the file token that the analysis holds for the included file
    std::shared_ptr<HoverGenerator> generator;
};

// The links of every `#include` below `mainBody` (the body token of `___main`) whose file the
// analysis holds.
std::vector<IncludeLink> findIncludeLinks(const Analysis& analysis, const TokenPtr& mainBody);

}  // namespace compiler
