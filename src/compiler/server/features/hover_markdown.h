// The hover texts of the six generator kinds, as Markdown. Each text is a list of parts joined by
// an empty line: the title, the kind, the item's facts, its documentation (the library's first
// paragraph with an engine-help link, or the project's comment above the declaration) and a link
// to its source. Every text that a project controls goes through escapeProjectText.
#pragma once

#include "compiler/object_model/hover_generators.h"
#include "compiler/server/features/hover_texts.h"

namespace compiler {

class HoverMarkdown final : public HoverTextWriter {
public:
    explicit HoverMarkdown(const HoverContext& context) : context(context) {}

    core::String write(const ConstantHoverGenerator& generator) override;
    core::String write(const MethodHoverGenerator& generator) override;
    core::String write(const PropertyHoverGenerator& generator) override;
    core::String write(const TypeHoverGenerator& generator) override;
    core::String write(const VariableHoverGenerator& generator) override;
    core::String write(const FilenameHoverGenerator& generator) override;

private:
    const HoverContext& context;
};

}  // namespace compiler
