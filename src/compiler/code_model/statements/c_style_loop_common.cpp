// The C-style loop's header checks; the body, the post-condition and the infinite-loop check are
// those of every loop.
#include "compiler/code_model/statements/c_style_loop_common.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"

namespace compiler::code_model {
namespace {

// The first child of a header holder, or empty when the part is missing.
TokenPtr heldPart(const TokenPtr& holder) {
    return holder && !holder->children.empty() ? holder->children.front() : TokenPtr();
}

}  // namespace

template <class G>
CStyleLoopCommon<G>::~CStyleLoopCommon() = default;

template <class G>
void CStyleLoopCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    const TokenPtr initHolder = childAt(token, 0);
    const TokenPtr conditionToken = childAt(token, 1);
    const TokenPtr stepHolder = childAt(token, 2);
    this->bodyToken = childAt(token, 3);
    this->postConditionToken = heldPart(childAt(token, 4));

    if (const TokenPtr part = heldPart(initHolder)) init = BaseCommon<G>::statement(context, part, this);
    // A missing pre-condition stands as an empty body token.
    if (conditionToken && conditionToken->kind != TokenKind::Body) {
        condition = BaseCommon<G>::expression(context, conditionToken, this);
        // Not implicit: a condition may narrow to bool without a warning.
        condition->setTargetType(builtinType(object_model::TypeKind::Bool), false);
    }
    if (const TokenPtr part = heldPart(stepHolder)) step = BaseCommon<G>::statement(context, part, this);
    LoopCommon<G>::doParse(context);
}

template <class G>
bool CStyleLoopCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    if (init) result = init->checkForwardReferences(stack, defined) && result;
    if (condition) result = condition->checkForwardReferences(stack, defined) && result;
    if (step) result = step->checkForwardReferences(stack, defined) && result;
    if (this->body) result = this->body->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void CStyleLoopCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    const std::string header = indent + "\t\t";
    writeDumpPosition(out, token);
    out << indent << "\tC-style loop\n";
    if (init) {
        writeDumpPosition(out, token);
        out << indent << "\t\tinit:\n";
        init->dump(out, header);
    }
    if (condition) {
        writeDumpPosition(out, token);
        out << indent << "\t\tpre-condition:\n";
        condition->dump(out, header);
    }
    if (this->body) this->body->dump(out, indent + '\t');
    if (step) {
        writeDumpPosition(out, token);
        out << indent << "\t\titeration:\n";
        step->dump(out, header);
    }
}

template class CStyleLoopCommon<NoCodeGenerator>;
template class CStyleLoop<NoCodeGenerator>;

}  // namespace compiler::code_model
