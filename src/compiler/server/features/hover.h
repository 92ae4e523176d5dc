// Hover: the text of the item named at a place of a document, and the token it covers.
#pragma once

#include <optional>
#include <string>

#include "compiler/server/features/hover_texts.h"
#include "compiler/server/features/place.h"
#include "compiler/token.h"
#include "core/string.h"

namespace compiler {

class Analysis;

namespace features {

struct Hover {
    // Markdown, never empty.
    core::String text;
    // The name the text describes (the adapter turns it into the answer's range).
    TokenPtr token;
};

// The hover of the name at `at` in `path` (or of the name right before it): the text that the
// linked generator writes on the first request and keeps until the next reparse. Nothing without
// a linked name, or when the generator's item is gone. Needs the analysis as it is (the open
// documents resolved).
std::optional<Hover> hover(const Analysis& analysis, const std::string& path, Place at, const HoverContext& context);

}  // namespace features
}  // namespace compiler
