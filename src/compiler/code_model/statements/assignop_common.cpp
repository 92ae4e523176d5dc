// Checking of compound assignments: the typed-element repair, the operator method of value types
// and the built-in rules of the scalar types per operator.
#include "compiler/code_model/statements/assignop_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/method.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Builds both sides of a compound assignment and picks the rule set from the type of the left
// side. doParse first settles a typed element access, then hands a scalar left side to
// checkArithmetic and any other to checkWithOperatorMethod. On success both record the conversion
// as the target type of rhs instead of returning it. A refused type is reported and then thrown as
// CompilerLineError, so the checks after it do not run. operatorMethod stays null for a scalar
// left side, and dump relies on that to leave out the call line.
KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::AssignOpCommon<struct compiler::code_model::NoCodeGenerator>::doParse";

// Reports made through this helper name doParse as the checker, even from the two private methods;
// only the line tells them apart.
core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, kParseChecker); }

// The unsigned types a shift amount may take, narrowest first.
constexpr uint32_t kShiftAmountKinds[] = {object_model::TypeKind::UInt8, object_model::TypeKind::UInt16,
                                          object_model::TypeKind::UInt32, object_model::TypeKind::UInt64};

// "Cannot use type" for `type` at `at`, naming the statement; ends the statement.
[[noreturn]] void refuseType(uint64_t line, const core::SourceInfo& at, const object_model::TypePtr& type,
                             const Token& statement) {
    reportWithRelated(5, checker(line), at, core::String("Cannot use type `%1`").arg(typeText(type)).str(),
                      SourceLocation::fromNode(statement),
                      std::move(core::string::Formatter("...   in %1").arg(statement.description())));
    // BodyCommon::parseStatements catches this, leaves the statement out and goes on with the next
    // one.
    throw CompilerLineError();
}

}  // namespace

template <class G>
AssignOpCommon<G>::~AssignOpCommon() = default;

template <class G>
AssignOp<G>::~AssignOp() = default;

template <class G>
bool AssignOpCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    // The call stands before `&& result`, so a failure on one side cannot short-circuit the walk
    // of the other.
    if (lhs) result = lhs->checkForwardReferences(stack, defined) && result;
    if (rhs) result = rhs->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void AssignOpCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tAssign " << Token::operatorText(this->node ? this->node->id : 0) << '\n';
    const std::string inner = indent + '\t';
    if (lhs) lhs->dump(out, inner);
    if (rhs) rhs->dump(out, inner);
    if (operatorMethod) {
        writeDumpPosition(out, operatorMethod->syntaxNode.get());
        out << indent << "\tcall " << methodPrintForm(operatorMethod.get()) << '\n';
    }
}

template <class G>
void AssignOpCommon<G>::doParse(const ResolutionContext& context) {
    lhs = BaseCommon<G>::lvalue(context, childAt(this->node, 0), this, AccessMode::ReadWrite);
    rhs = BaseCommon<G>::expression(context, childAt(this->node, 1), this);
    // An incomplete side has reported itself already.
    if (!lhs->ownType || !rhs->ownType) {
        // In permissive mode the node stays in the tree with both sides built, but without a
        // target type or an operator method.
        if (ProgramOptions::permissive()) return;
    }
    if (lhs->isTypedElementAccess()) {
        // The element must get its own type as target before the cast is made, because
        // makeExplicitCast replaces lhs with the node around it.
        if (const auto* element = dynamic_cast<const IndexCommon<G>*>(lhs.get())) {
            lhs->setTargetType(element->elementType(), false);
        }
        makeExplicitCast(lhs);
        // The access mode given to lvalue above went to the element; the new outer node needs it
        // as well.
        lhs->setAccess(AccessMode::ReadWrite);
    }
    const object_model::TypePtr left = lhs->type();
    if (!left) return;
    const bool allowed = isArithmeticType(left) || isValueKindType(left);
    if (!isArithmeticType(left)) {
        // Here the left side is known not to be arithmetic, so `allowed` says just whether it is a
        // value kind type.
        checkWithOperatorMethod(left, allowed);
    } else {
        checkArithmetic(left);
    }
}

template <class G>
void AssignOpCommon<G>::checkWithOperatorMethod(const object_model::TypePtr& left, bool allowed) {
    const std::string& name = Token::operatorText(this->node->id);
    operatorMethod = BaseCommon<G>::findOperatorMethod(this->node, left, rhs, name, 1, {}, true);
    if (!operatorMethod) return;
    // The right side is converted to the first parameter of the method found, not to the type of
    // the left side.
    rhs->setTargetType(operatorMethod->parameterTypeFor(0), false);
    lhs->setAccess(AccessMode::ReadWrite | AccessMode::Cascade);
    if (!allowed) refuseType(__LINE__, lhs->location(), left, *this->node);
}

template <class G>
void AssignOpCommon<G>::checkArithmetic(const object_model::TypePtr& left) {
    // Read before any target type is set, so messages show the type the operand was written with.
    const object_model::TypePtr right = rhs->ownType;
    bool allowed = true;
    bool rightOk = isArithmeticType(right) || isValueKindType(right);
    bool shiftTyped = false;
    switch (this->node->id) {
    case OperatorId::ShiftLeftAssign:
    case OperatorId::ShiftRightAssign:
        allowed = isIntegralType(left);
        // For a shift the general test above does not count: the right side passes only if one of
        // the amount kinds accepts it.
        rightOk = false;
        for (const uint32_t kind : kShiftAmountKinds) {
            const object_model::TypePtr amount = builtinType(kind);
            const uint32_t cast = rhs->castKindTo(amount);
            // The first kind in range wins. If the cast to UInt8 ranks below Narrowing and the one
            // to UInt16 lies in range, the target is UInt16 and the wider kinds are not tried.
            if (cast < CastKind::Narrowing || cast > CastKind::Perfect) continue;
            rhs->setTargetType(amount, true);
            rightOk = shiftTyped = true;
            break;
        }
        break;
    case OperatorId::BitOrAssign:
    case OperatorId::BitXorAssign:
    case OperatorId::BitAndAssign:
        allowed = isIntegralType(left);
        break;
    case OperatorId::LogicalOrAssign:
    case OperatorId::LogicalAndAssign:
        // Only the left side must be bool already. With a bool left side and an arithmetic right
        // side, the right side passes and gets bool as its target type below.
        allowed = left->kind == object_model::TypeKind::Bool;
        break;
    default:
        break;
    }
    // Four outcomes: both sides fit, only the left is wrong, only the right is wrong, or both are.
    // A floating-point left side shifted by an acceptable amount is the second case, so the
    // message points at the left side alone.
    if (allowed && rightOk) {
        // A shift amount of the left side's own type keeps its unsigned type (a literal amount
        // has taken that type as its own by now, so the conversion would undo it).
        if (!(shiftTyped && right == left)) rhs->setTargetType(left, false);
    } else if (rightOk) {
        refuseType(__LINE__, lhs->location(), left, *this->node);
    } else if (allowed) {
        refuseType(__LINE__, rhs->location(), right, *this->node);
    } else {
        reportWithTwoRelated(5, checker(__LINE__), this->location(),
                             core::String("Cannot apply %1").arg(this->node->description()).str(), lhs->location(),
                             std::move(core::string::Formatter("...   to types `%1`").arg(typeText(left))),
                             rhs->location(),
                             std::move(core::string::Formatter("... and `%1`").arg(typeText(right))));
        throw CompilerLineError();
    }
}

// The member definitions live in this source file and the header declares these instantiations
// extern, so other files link against the ones made here.
template class AssignOpCommon<NoCodeGenerator>;
template class AssignOp<NoCodeGenerator>;

}  // namespace compiler::code_model
