// The delayed call's checks.
#include "compiler/code_model/statements/delayed_call_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {
namespace {

// Parses and checks a call that is to run after a delay. doParse handles the delay first,
// converting it to UInt64, and then builds the call node from the second child. The
// forward-reference walk visits the delay, the call's object and its arguments, but does not ask
// the call node itself to walk.
KESTRO_LOG_SOURCE(kSource);

}  // namespace

template <class G>
DelayedCallCommon<G>::~DelayedCallCommon() = default;

template <class G>
void DelayedCallCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr delayToken = childAt(this->node, 0);
    const TokenPtr callToken = childAt(this->node, 1);
    delay = BaseCommon<G>::expression(context, delayToken, this);
    // Implicit: a delay that only converts lossily is warned about.
    delay->setTargetType(builtinType(object_model::TypeKind::UInt64), true);
    // The null test comes first because the other two read the token. Any other shape means a
    // malformed tree, so it raises CompilerError and not an error about the user's line.
    if (!callToken || callToken->kind != TokenKind::Operator || callToken->id != OperatorId::Call) {
        reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), SourceLocation::fromNode(callToken),
                    core::String("AST is broken (delayed call)"));
        throw CompilerError();
    }
    // Always a call, even when it reads like a cast: a delayed cast would do nothing.
    call = std::make_shared<Call<G>>();
    BaseCommon<G>::parse(call, context, callToken, this);
}

template <class G>
bool DelayedCallCommon<G>::checkCallForwardReferences(CallCommon<G>& called, ExecutionStack& stack,
                                                      DefinedNames& defined) {
    // A call written without an object has nothing to check there and counts as passed.
    bool result = called.object ? called.object->checkForwardReferences(stack, defined) : true;
    for (const ExpressionPtr& argument : called.arguments) {
        // Checking before combining keeps the walk going after a failure, so each argument is
        // visited.
        if (argument) result = argument->checkForwardReferences(stack, defined) && result;
    }
    return result;
}

template <class G>
bool DelayedCallCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = delay ? delay->checkForwardReferences(stack, defined) : true;
    // Goes through the static helper instead of the call's own checkForwardReferences, which keeps
    // the called method out of the walk.
    if (call) result = checkCallForwardReferences(*call, stack, defined) && result;
    return result;
}

template <class G>
void DelayedCallCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tIn\n";
    const std::string inner = indent + '\t';
    if (delay) delay->dump(out, inner);
    if (call) call->dump(out, inner);
}

template class DelayedCallCommon<NoCodeGenerator>;
template class DelayedCall<NoCodeGenerator>;

}  // namespace compiler::code_model
