// Checking of `#include` directives in place and their part of the forward-reference walk.
#include "compiler/code_model/statements/include_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/walk_points.h"
#include "compiler/object_model/object_model.h"
#include "compiler/token.h"

namespace compiler::code_model {

namespace {

// What a directive includes, for its walk and its dump: the path that the model's token of the
// file it brought in names, else (a file included earlier has none) its file name as written.
std::string includedName(const TokenPtr& directive, const TokenPtr& includedFile) {
    if (includedFile) return includedFile->valueText();
    const TokenPtr written = directive ? ObjectModel::fileNameOf(*directive) : TokenPtr();
    return written ? written->valueText() : std::string();
}

}  // namespace

template <class G>
IncludeCommon<G>::~IncludeCommon() = default;

template <class G>
Include<G>::~Include() = default;

template <class G>
bool IncludeCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    if (!includedBody) return true;
    const PushedPoints pushed(stack, {{this->node, "via inclusion of '" + includedName(this->node, includedBody->node) + "'"}});
    return includedBody->checkForwardReferences(stack, defined);
}

template <class G>
void IncludeCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    // Unlike the other statements, no tab after the indent.
    out << indent << "Include \"" << includedName(this->node, includedBody ? includedBody->node : TokenPtr()) << '"'
        << (includedBody ? "" : " (included earlier)") << '\n';
    if (includedBody) includedBody->dump(out, indent + '\t');
}

template <class G>
void IncludeCommon<G>::doParse(const ResolutionContext& context) {
    // The model keeps the file that the directive brought in, apart from the directive's tokens.
    const ObjectModel* const model = context && this->node ? context->model : nullptr;
    if (const TokenPtr file = model ? model->includedFileOf(*this->node) : TokenPtr())
        includedBody = BaseCommon<G>::statement(context, file, this);
}

template class IncludeCommon<NoCodeGenerator>;
template class Include<NoCodeGenerator>;

}  // namespace compiler::code_model
