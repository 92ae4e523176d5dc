// The hover generators besides the method and type kinds of editor_links.h, and the writer that
// turns any generator into its text. A generator only names what it describes: the analysis makes
// them while it collects links (here and in the code model), and the server, which alone knows
// URIs, the project folder and the Markdown, implements the writer. A generator passes itself
// to the writer's text of its kind, once: the base class keeps the text.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "compiler/object_model/editor_links.h"

namespace compiler {

class ConstantHoverGenerator;
class PropertyHoverGenerator;
class VariableHoverGenerator;
class FilenameHoverGenerator;

// Writes the whole hover text of each generator kind.
class HoverTextWriter {
public:
    virtual ~HoverTextWriter() = default;
    virtual core::String write(const ConstantHoverGenerator& generator) = 0;
    virtual core::String write(const MethodHoverGenerator& generator) = 0;
    virtual core::String write(const PropertyHoverGenerator& generator) = 0;
    virtual core::String write(const TypeHoverGenerator& generator) = 0;
    virtual core::String write(const VariableHoverGenerator& generator) = 0;
    virtual core::String write(const FilenameHoverGenerator& generator) = 0;
};

class ConstantHoverGenerator : public HoverGenerator {
public:
    ConstantHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration,
                           const object_model::Constant<object_model::Compiler>* described)
        : HoverGenerator(hovered, declaration), constant(described) {}

    const object_model::Constant<object_model::Compiler>* constant;

protected:
    core::String generate(HoverTextWriter& writer) const override { return writer.write(*this); }
};

class PropertyHoverGenerator : public HoverGenerator {
public:
    PropertyHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration,
                           const object_model::Property<object_model::Compiler>* described)
        : HoverGenerator(hovered, declaration), property(described) {}

    const object_model::Property<object_model::Compiler>* property;

protected:
    core::String generate(HoverTextWriter& writer) const override { return writer.write(*this); }
};

// A local variable or an argument: its name and type, copied from the code model's record of it,
// which belongs to a body that the hover may outlive. The type is empty when it did not resolve.
class VariableHoverGenerator : public HoverGenerator {
public:
    VariableHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration, std::string variableName,
                           object_model::TypePtr variableType)
        : HoverGenerator(hovered, declaration), name(std::move(variableName)), type(std::move(variableType)) {}

    std::string name;
    object_model::TypePtr type;

protected:
    core::String generate(HoverTextWriter& writer) const override { return writer.write(*this); }
};

// The file name of an `#include`: the declaration token is the included file's own token, and
// `path` the server's path of that file.
class FilenameHoverGenerator : public HoverGenerator {
public:
    FilenameHoverGenerator(const TokenPtr& hovered, const TokenPtr& declaration, std::string includedPath)
        : HoverGenerator(hovered, declaration), path(std::move(includedPath)) {}

    std::string path;

protected:
    core::String generate(HoverTextWriter& writer) const override { return writer.write(*this); }
};

}  // namespace compiler
