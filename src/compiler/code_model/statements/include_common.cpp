// Checking of `#include` directives in place and their part of the forward-reference walk.
#include "compiler/code_model/statements/include_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/statements/walk_points.h"
#include "compiler/token.h"

namespace compiler::code_model {

template <class G>
IncludeCommon<G>::~IncludeCommon() = default;

template <class G>
Include<G>::~Include() = default;

template <class G>
bool IncludeCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    if (!includedBody) return true;
    const PushedPoints pushed(stack, {{this->node, "via inclusion of '" + this->node->valueText() + "'"}});
    return includedBody->checkForwardReferences(stack, defined);
}

template <class G>
void IncludeCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    // Unlike the other statements, no tab after the indent.
    out << indent << "Include \"" << (this->node ? this->node->valueText() : std::string()) << '"'
        << (includedBody ? "" : " (included earlier)") << '\n';
    if (includedBody) includedBody->dump(out, indent + '\t');
}

template <class G>
void IncludeCommon<G>::doParse(const ResolutionContext& context) {
    if (const TokenPtr file = childAt(this->node, 0)) includedBody = BaseCommon<G>::statement(context, file, this);
}

template class IncludeCommon<NoCodeGenerator>;
template class Include<NoCodeGenerator>;

}  // namespace compiler::code_model
