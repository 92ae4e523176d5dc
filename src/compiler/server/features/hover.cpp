// Hover: the generator linked at the place writes its text once and keeps it while the places it
// names stay.
#include "compiler/server/features/hover.h"

#include <memory>

#include "compiler/object_model/hover_generators.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/features/hover_markdown.h"

namespace compiler::features {

std::optional<Hover> hover(const Analysis& analysis, const std::string& path, Place at, const HoverContext& context) {
    const std::shared_ptr<HoverGenerator> generator = analysis.lookupHoverLink(path, at.line, at.column);
    if (!generator || !generator->token) return std::nullopt;
    // The text is written and read on the main thread only, like every feature's work.
    HoverMarkdown writer(context);
    const core::String& text = generator->text(writer, analysis.placesMoved());
    // A generator whose item is gone has nothing to show.
    if (text.isEmpty()) return std::nullopt;
    return Hover{text, generator->token};
}

}  // namespace compiler::features
