// Loops and loop bodies: the loop body with its post-condition, and the reachability rules that
// let a loop pass on what its body may do while never ending the path it stands on.
#include "compiler/code_model/statements/loop_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

KESTRO_LOG_SOURCE(kSource);

}  // namespace

// --- loop body ---

template <class G>
LoopBodyCommon<G>::~LoopBodyCommon() = default;

template <class G>
void LoopBodyCommon<G>::doParse(const ResolutionContext& context) {
    // A loop body belongs to no method, so the body's own parse checks no missing return.
    BodyCommon<G>::doParse(context);
    if (!postConditionToken) return;
    postCondition = BaseCommon<G>::expression(context, postConditionToken, this);
    // Fetched per loop: the library (and its bool type) changes between projects.
    // Not implicit: a condition may narrow to bool without a warning.
    postCondition->setTargetType(builtinType(object_model::TypeKind::Bool), false);
}

template <class G>
void LoopBodyCommon<G>::checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak,
                                          bool& mayExit) {
    BodyCommon<G>::checkReachability(returns, mayReturn, breaks, mayBreak, mayExit);
    if (postCondition) mayBreak = true;
}

template <class G>
bool LoopBodyCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = BodyCommon<G>::checkForwardReferences(stack, defined);
    if (postCondition) result = postCondition->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void LoopBodyCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tloop body\n";
    BodyCommon<G>::dump(out, indent + '\t');
    if (!postCondition) return;
    writeDumpPosition(out, this->node.get());
    out << indent << "\tpost-condition:\n";
    postCondition->dump(out, indent + '\t');
}

// --- loop ---

template <class G>
LoopCommon<G>::~LoopCommon() = default;

template <class G>
void LoopCommon<G>::doParse(const ResolutionContext& context) {
    auto created = std::make_shared<LoopBody<G>>();
    created->postConditionToken = postConditionToken;
    body = created;
    BaseCommon<G>::parse(created, context, bodyToken, this);
}

template <class G>
void LoopCommon<G>::checkReachability(bool&, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) {
    bool bodyReturns = false, bodyMayReturn = false, bodyBreaks = false, bodyMayBreak = false, bodyMayExit = false;
    if (body) body->checkReachability(bodyReturns, bodyMayReturn, bodyBreaks, bodyMayBreak, bodyMayExit);
    const bool canEnd = bodyMayReturn || bodyMayExit || hasCondition() || (body && body->postCondition);
    if (!canEnd) {
        report(5, core::String(), core::SourceInfo(kSource, __LINE__, "checkReachability"), this->location(),
               core::String("Infinite loop"));
        if (!ProgramOptions::permissive()) throw CompilerError();
    }
    // A loop never ends its own path, whatever its body does: the statement after it stays
    // reachable and the loop closes no path for the missing-return check.
    mayReturn = mayReturn || bodyMayReturn;
    breaks = false;
    mayBreak = mayBreak || bodyMayBreak;
    mayExit = mayExit || bodyMayExit;
}

template class LoopBodyCommon<NoCodeGenerator>;
template class LoopBody<NoCodeGenerator>;
template class LoopCommon<NoCodeGenerator>;
template class Loop<NoCodeGenerator>;

}  // namespace compiler::code_model
