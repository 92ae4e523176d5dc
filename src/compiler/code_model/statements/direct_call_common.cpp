// The call statement's checks: those of its call.
#include "compiler/code_model/statements/direct_call_common.h"

#include "compiler/code_model/expressions/call_common.h"

namespace compiler::code_model {

template <class G>
DirectCallCommon<G>::~DirectCallCommon() = default;

template <class G>
void DirectCallCommon<G>::doParse(const ResolutionContext& context) {
    // In statement position a call is never taken for a cast.
    call = std::make_shared<Call<G>>();
    BaseCommon<G>::parse(call, context, this->node, this);
}

template <class G>
bool DirectCallCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    return call ? call->checkForwardReferences(stack, defined) : true;
}

template <class G>
void DirectCallCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    if (call) call->dump(out, indent);
}

template class DirectCallCommon<NoCodeGenerator>;
template class DirectCall<NoCodeGenerator>;

}  // namespace compiler::code_model
