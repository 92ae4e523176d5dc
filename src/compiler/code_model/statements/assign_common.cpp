// Checking of assignments: the targets with write access, the values with the fill-in of a
// short right side, and one conversion per target, all tried before the statement fails.
#include "compiler/code_model/statements/assign_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/token.h"

namespace compiler::code_model {
namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::AssignCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

// The elements of a side: the children of a "," list, else the side itself.
std::vector<TokenPtr> elementsOf(const TokenPtr& side) {
    if (side && side->isOperator(OperatorId::Comma)) {
        return std::vector<TokenPtr>(side->children.begin(), side->children.end());
    }
    // A missing side gives a list with one null token, not an empty list, so it still counts as
    // one element.
    return {side};
}

}  // namespace

// Leaves `valueTokens` empty, as no value was built from a token here. `node` and `parent` are
// inherited and so are assigned in the body, not in the initializer list.
template <class G>
AssignCommon<G>::AssignCommon(const ExpressionPtr& target, const ExpressionPtr& value, const TokenPtr& token,
                              BaseCommon<G>* parentNode)
    : targets{target}, values{value} {
    this->node = token;
    this->parent = parentNode;
}

template <class G>
AssignCommon<G>::~AssignCommon() = default;

template <class G>
Assign<G>::~Assign() = default;

template <class G>
bool AssignCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    for (const ExpressionPtr& target : targets) {
        // The walk stands left of `&&` so that it runs even after an earlier target returned
        // false; swapped, the later targets would be skipped.
        if (target) result = target->checkForwardReferences(stack, defined) && result;
    }
    for (const ExpressionPtr& value : values) {
        if (value) result = value->checkForwardReferences(stack, defined) && result;
    }
    return result;
}

template <class G>
void AssignCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    writeDumpPosition(out, token);
    out << indent << "\tAssign " << Token::operatorText(token ? token->id : uint32_t(OperatorId::Assign)) << '\n';
    const std::string inner = indent + "\t\t";
    writeDumpPosition(out, token);
    out << indent << "\t\tlhs:\n";
    for (const ExpressionPtr& target : targets) {
        if (target) target->dump(out, inner);
    }
    writeDumpPosition(out, token);
    out << indent << "\t\trhs:\n";
    for (const ExpressionPtr& value : values) {
        if (value) value->dump(out, inner);
    }
}

// Relies on `targets` being complete, since their count is the limit. For a, b = x, y, z the third
// call finds 2 values for 2 targets, reports z and raises the line error before z is built.
template <class G>
void AssignCommon<G>::addValue(const ResolutionContext& context, const TokenPtr& token) {
    if (values.size() >= targets.size()) {
        reportError(5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(token),
                    core::String("Too many values"));
        throw CompilerLineError();
    }
    // Grows in step with `values`, so that one index names a value and its token in both lists.
    valueTokens.push_back(token);
    values.push_back(BaseCommon<G>::expression(context, token, this));
}

// Works in a fixed order: all targets, then the written values, then the fill-in, then the
// conversions. An error while building a target or a value leaves at once; only conversion errors
// are held back until the end.
template <class G>
void AssignCommon<G>::doParse(const ResolutionContext& context) {
    const std::vector<TokenPtr> left = elementsOf(childAt(this->node, 0));
    targets.reserve(left.size());
    for (const TokenPtr& element : left) {
        targets.push_back(BaseCommon<G>::lvalue(context, element, this, AccessMode::Write));
    }
    for (const TokenPtr& element : elementsOf(childAt(this->node, 1))) addValue(context, element);
    // A short right side repeats its last value, each copy built and checked anew.
    while (values.size() < targets.size() && !valueTokens.empty()) {
        // For a, b, c = x, y the loop runs once and builds y a second time for c. A node of its
        // own is needed because convert changes each value to suit its own target. The token is
        // copied, not referenced, since the push_back that follows may move the list's storage.
        const TokenPtr last = valueTokens.back();
        valueTokens.push_back(last);
        values.push_back(BaseCommon<G>::expression(context, last, this));
    }
    bool failed = false;
    for (size_t i = 0; i < targets.size() && i < values.size(); ++i) {
        try {
            convert(i);
        } catch (const CompilerLineError&) {
            // The other targets are still converted, so that all their reports appear.
            failed = true;
        }
    }
    // Raised once, after the loop, however many conversions failed.
    if (failed) throw CompilerLineError();
}

// Works on value i in place. A plain target takes one conversion, to its own type; a typed element
// may take two, first to the element type and then to the type of the target expression.
template <class G>
void AssignCommon<G>::convert(size_t i) {
    const ExpressionPtr& target = targets[i];
    // A reference into `values`, so that whatever makeExplicitCast does to the pointer lands in
    // the list and the last setTargetType applies to the result.
    ExpressionPtr& value = values[i];
    if (!target || !value) return;
    const auto* element = target->isTypedElementAccess() ? dynamic_cast<const IndexCommon<G>*>(target.get()) : nullptr;
    const object_model::TypePtr wanted = element ? element->elementType() : target->type();
    // The fallback to the value's own node covers values without a recorded token, such as those
    // handed to the constructor.
    const TokenPtr& token = i < valueTokens.size() ? valueTokens[i] : value->node;
    value->setTargetType(BaseCommon<G>::lookForAssignmentOperator(token, wanted, value), false);
    // The second conversion is left out when the value already has the target's type, as a further
    // cast would change nothing.
    if (!element || target->type() == value->type()) return;
    // The element is stored under the container's type: the converted value is cast on to it.
    makeExplicitCast(value);
    value->setTargetType(target->type(), false);
}

template class AssignCommon<NoCodeGenerator>;
template class Assign<NoCodeGenerator>;

}  // namespace compiler::code_model
