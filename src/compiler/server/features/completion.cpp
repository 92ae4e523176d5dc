// Completion: the producer of the token at the place runs when asked, over the links that the
// last resolution left.
#include "compiler/server/features/completion.h"

#include "compiler/server/analysis/analysis.h"

namespace compiler::features {

CompletionList completion(const Analysis& analysis, const std::string& path, Place at) {
    return analysis.completeAt(path, at.line, at.column);
}

}  // namespace compiler::features
