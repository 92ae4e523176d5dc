// Completion: the items offered at a place of a document for the text typed so far.
#pragma once

#include <string>

#include "compiler/object_model/editor_links.h"
#include "compiler/server/features/place.h"

namespace compiler {

class Analysis;

namespace features {

// The items that the completion producer linked to the token at `at` in `path` adds for the
// part of the name before the place, in the order it adds them (duplicates included): nothing
// for a token without a producer, nor behind a finished name. Needs the analysis as it is (the
// open documents resolved).
CompletionList completion(const Analysis& analysis, const std::string& path, Place at);

}  // namespace features
}  // namespace compiler
