// Typing of binary expressions: the built-in rules by operator, operator methods of value types,
// the commutative swap and the common-type attempt, the mixed-sign comparisons, the approximate
// comparisons carried out by library functions, and the type tests.
#include "compiler/code_model/expressions/binary_common.h"
#include "core/log_source.h"

#include <initializer_list>
#include <ostream>
#include <utility>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;
using TypeT = object_model::Type<object_model::Compiler>;

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kParseChecker =
    "compiler::code_model::BinaryCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
constexpr const char* kAccessChecker =
    "compiler::code_model::BinaryCommon<struct compiler::code_model::NoCodeGenerator>::applyAccess";

// The caller passes its own `__LINE__`, because the macro expanded here would give this helper's
// line for every report.
core::SourceInfo parseChecker(uint64_t line) { return core::SourceInfo(kSource, line, kParseChecker); }

// What an operand of a built-in operation must be.
enum class Operands { ApproxNumbers, Primitive, Numeric, Integral, Logical };

// `first` and `last` bound an inclusive range of operator ids, so the rules depend on the
// numbering in `OperatorId`. `boolResult` chooses between Bool and the operands' common type as
// the type of the expression.
struct OperatorRule {
    uint32_t first;
    uint32_t last;
    Operands operands;
    bool boolResult;
};

// The first range that holds the id decides. An operator numbered between Plus and Modulo would
// take the Numeric rule without any change here, while one outside these ranges gets no built-in
// meaning and depends on an operator method.
constexpr OperatorRule kRules[] = {
    {OperatorId::ApproxEqual, OperatorId::GreaterOrApproxEqual, Operands::ApproxNumbers, true},
    {OperatorId::Equal, OperatorId::NotEqual, Operands::Primitive, true},
    {OperatorId::Less, OperatorId::GreaterEqual, Operands::Numeric, true},
    {OperatorId::Plus, OperatorId::Modulo, Operands::Numeric, false},
    {OperatorId::ShiftLeft, OperatorId::BitAnd, Operands::Integral, false},
    {OperatorId::LogicalAnd, OperatorId::LogicalOr, Operands::Logical, true},
};

// Empty when no range holds the operator. `tryAttempt` tests for that and then treats both
// operands as unfit.
const OperatorRule* ruleOf(uint32_t operatorId) {
    for (const OperatorRule& rule : kRules) {
        if (operatorId >= rule.first && operatorId <= rule.last) return &rule;
    }
    return nullptr;
}

// The same range as the first rule. `typeBuiltin` also subtracts its lower end to index
// `kApproxFunctions`, so the ids in the range and the names in that array must keep the same
// order.
bool isApproximate(uint32_t operatorId) {
    return operatorId >= OperatorId::ApproxEqual && operatorId <= OperatorId::GreaterOrApproxEqual;
}
// Equality and ordering are taken as one range here, though they have separate rules: both need
// the mixed-sign treatment in `tryAttempt`.
bool isComparison(uint32_t operatorId) {
    return operatorId >= OperatorId::Equal && operatorId <= OperatorId::GreaterEqual;
}
bool isLogical(uint32_t operatorId) {
    return operatorId == OperatorId::LogicalAnd || operatorId == OperatorId::LogicalOr;
}
bool isPrimitiveOrUtility(const TypeT& type) { return type.isPrimitive || type.isUtility; }

// Whether one operand fits the rule, given the other operand.
bool fits(Operands operands, const TypeT& type, const TypeT& other) {
    switch (operands) {
    case Operands::ApproxNumbers:
        // One floating-point side is enough for both operands: int64 against real64 passes on
        // either side. Two integers fail on both sides, so the error then names both types.
        return type.isNumeric && (type.isFloatingPoint || other.isFloatingPoint);
    case Operands::Primitive:
        return type.isPrimitive;
    case Operands::Numeric:
        return type.isNumeric;
    case Operands::Integral:
        return type.isIntegral;
    case Operands::Logical:
        return isPrimitiveOrUtility(type);
    }
    return false;
}

// The operators whose operands may change places, with the operand kinds for which they may
// not (a mask of kind bits).
constexpr uint64_t kinds(std::initializer_list<uint32_t> list) {
    // Each kind takes one bit of 64. Since the table below is constexpr, a kind of 64 or more
    // listed there would be an invalid shift and stop the build.
    uint64_t mask = 0;
    for (const uint32_t kind : list) mask |= uint64_t(1) << kind;
    return mask;
}

struct Commutation {
    uint32_t operatorId;
    uint64_t exceptKinds;
};

constexpr Commutation kCommutations[] = {
    {OperatorId::ApproxEqual, 0},
    {OperatorId::NotApproxEqual, 0},
    {OperatorId::Equal, 0},
    {OperatorId::NotEqual, 0},
    {OperatorId::BitOr, 0},
    {OperatorId::BitXor, 0},
    {OperatorId::BitAnd, 0},
    {OperatorId::LogicalAnd, 0},
    {OperatorId::LogicalOr, 0},
    {OperatorId::Plus, kinds({Kind::String, Kind::List, Kind::Data, Kind::Mat4, Kind::Quat, Kind::Var})},
    {OperatorId::Multiply, kinds({Kind::Mat4, Kind::Quat, Kind::Var})},
};

// A kind of 64 or more has no bit in the mask, so it cannot be excluded and is let through before
// the shift. For Plus, a String operand finds its bit set and gives false; an operator without a
// row gives false for every kind.
bool swappable(uint32_t operatorId, uint32_t kind) {
    for (const Commutation& row : kCommutations) {
        if (row.operatorId == operatorId) return kind >= 64 || !(row.exceptKinds >> kind & 1);
    }
    return false;
}

// The comparison that holds with the operands exchanged.
uint32_t mirrored(uint32_t operatorId) {
    // `3 < 5` must become `5 > 3` once the operands have changed places. Equal and NotEqual read
    // the same both ways and pass through the default.
    switch (operatorId) {
    case OperatorId::Less: return OperatorId::Greater;
    case OperatorId::Greater: return OperatorId::Less;
    case OperatorId::LessEqual: return OperatorId::GreaterEqual;
    case OperatorId::GreaterEqual: return OperatorId::LessEqual;
    default: return operatorId;
    }
}

// The library functions of the approximate comparisons, by operator from `~=`.
constexpr const char* kApproxFunctions[] = {
    "___approx_equal", "___not_approx_equal", "___approx_less", "___less_or_approx_equal", "___approx_greater",
    "___greater_or_approx_equal",
};

// Can be empty, so each use in this file tests the result before calling into it.
const type_library::TypeLibraryImpl* library() { return type_library::TypeLibraryImpl::instance(); }

// The common type of two operands; empty when there is none.
object_model::TypePtr commonTypeOf(const object_model::TypePtr& a, const object_model::TypePtr& b) {
    const type_library::TypeLibraryImpl* types = library();
    object_model::TypePtr common = types ? types->commonType(a, b) : object_model::TypePtr();
    // A Void answer is turned into an empty one, which leaves callers a single test for "no common
    // type".
    if (common && common->kind == Kind::Void) common.reset();
    return common;
}

}  // namespace

template <class G>
BinaryCommon<G>::~BinaryCommon() = default;

// A missing side counts as holding. The right side is missing after a type test, and both are
// after a node with fewer than two children.
template <class G>
bool BinaryCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    // Both sides are walked even when the left already failed, so every reference is seen.
    const bool leftHolds = left ? left->checkForwardReferences(stack, defined) : true;
    const bool rightHolds = right ? right->checkForwardReferences(stack, defined) : true;
    return leftHolds && rightHolds;
}

template <class G>
void BinaryCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tBinary " << Token::operatorText(operatorId) << ' ';
    this->dumpType(out);
    out << '\n';
    if (operatorMethod) {
        writeDumpPosition(out, this->node.get());
        out << indent << "\t\tCall " << operatorMethod->signature() << '\n';
    }
    // With an operator method the operands are shown one level deeper, beneath the Call line
    // printed above.
    const std::string inner = indent + (operatorMethod ? "\t\t" : "\t");
    if (left) left->dump(out, inner);
    if (right) right->dump(out, inner);
}

template <class G>
void BinaryCommon<G>::applyAccess() {
    // The test is on the Write bit, so a mode that combines it with other bits is refused too;
    // `refuseWrite` does not return.
    if (!(this->access & AccessMode::Write)) return;
    this->refuseWrite(core::SourceInfo(kSource, __LINE__, kAccessChecker));
}

// Builds the operands, then settles the type in a fixed order: type tests, equality with an
// object, logical operators, and last the three general attempts. Each special case either returns
// or adjusts the local types for what follows. Failures are reported and thrown as line errors.
template <class G>
void BinaryCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    operatorId = token->id;
    // Both operands and the own type stay empty in this case, which is why the walks over this
    // node test `left` and `right`.
    if (token->children.size() < 2) return;
    left = BaseCommon<G>::expression(context, token->children.front(), this);
    rightToken = *std::next(token->children.begin());
    // The right side of a type test names a type and is not a value, so this must come before
    // `right` is built as an expression.
    if (operatorId == OperatorId::NullEqual || operatorId == OperatorId::NullApproxEqual) {
        checkTypeTest(context);
        return;
    }
    right = BaseCommon<G>::expression(context, rightToken, this);

    // These are working copies. The logical branch below replaces them with Bool, while
    // `left->ownType` and `right->ownType` keep the written types for the error texts in `fail`.
    object_model::TypePtr ownLeft = left->ownType;
    object_model::TypePtr ownRight = right->ownType;
    // An operand still being typed leaves the expression untyped; its own check has reported.
    if (!ownLeft || !ownRight) return;

    const bool equality = operatorId == OperatorId::Equal || operatorId == OperatorId::NotEqual;
    // One object side is enough to enter. Without a common type nothing has been changed yet, and
    // the operands go on to the general checks below.
    if (equality && (ownLeft->kind == Kind::Object || ownRight->kind == Kind::Object)) {
        if (const object_model::TypePtr common = commonTypeOf(ownLeft, ownRight)) {
            this->ownType = builtinType(Kind::Bool);
            left->setTargetType(common, false);
            right->setTargetType(common, false);
            // Two objects compare by identity.
            if (common->kind == Kind::Object) return;
            // The common type is not an object here, so the comparison needs that type's own
            // operator. `left->type()` already answers with the common type, because the target
            // was set above.
            operatorMethod = BaseCommon<G>::findOperatorMethod(token, left->type(), right,
                                                               Token::operatorText(operatorId), 1,
                                                               object_model::TypePtr(), true);
            return;
        }
    }
    if (isLogical(operatorId)) {
        // An object stands for whether it is set.
        const object_model::TypePtr flag = builtinType(Kind::Bool);
        // For an object combined with a bool, the left side is converted and `ownLeft` becomes
        // Bool, so the first attempt sees two Bool operands and fits the Logical rule.
        if (ownLeft->kind == Kind::Object) {
            left->setTargetType(flag, false);
            ownLeft = flag;
        }
        if (ownRight->kind == Kind::Object) {
            right->setTargetType(flag, false);
            ownRight = flag;
        }
    }

    bool leftFits = isPrimitiveOrUtility(*ownLeft);
    bool rightFits = isPrimitiveOrUtility(*ownRight);
    // A side that is neither primitive nor utility cannot be helped by any attempt. `fail` throws,
    // so the loop starts with two usable types.
    if (!leftFits || !rightFits) fail(leftFits, rightFits, __LINE__);
    // Attempt 0 takes the operands as written, 1 exchanges them and 2 brings both to their common
    // type. The order gives an operator that fits the written operands precedence over one that
    // needs an exchange or a conversion.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (tryAttempt(attempt, ownLeft, ownRight, leftFits, rightFits)) return;
    }
    // The two flags now hold what attempt 0 found under the operator's rule and no longer the
    // result of the check before the loop.
    fail(leftFits, rightFits, __LINE__);
}

// The exchange must be undone on failure, because the next attempt and `fail` expect `left` and
// `right` as written. The target types set by attempt 2 are not taken back; no attempt follows it.
template <class G>
bool BinaryCommon<G>::tryAttempt(int attempt, const object_model::TypePtr& ownLeft,
                                 const object_model::TypePtr& ownRight, bool& leftFits, bool& rightFits) {
    object_model::TypePtr leftType = ownLeft;
    object_model::TypePtr rightType = ownRight;
    bool swapped = false;
    if (attempt == 1) {
        // Both kinds are asked, since either operand may carry the exception. In a Multiply with
        // one Mat4 operand the exchange is refused whichever side the matrix is on.
        if (!swappable(operatorId, ownLeft->kind) || !swappable(operatorId, ownRight->kind)) return false;
        // The members are exchanged along with the local types, because the method lookup and
        // `typeBuiltin` work on `left` and `right`. If the attempt succeeds, the node keeps the
        // new order.
        std::swap(left, right);
        std::swap(leftType, rightType);
        swapped = true;
    } else if (attempt == 2) {
        const object_model::TypePtr common = commonTypeOf(ownLeft, ownRight);
        if (!common) return false;
        // The targets must be set before the lookup below, which asks `left->type()` and would
        // otherwise search the left operand's own type.
        left->setTargetType(common, true);
        right->setTargetType(common, true);
        leftType = rightType = common;
    }

    if (!leftType->isPrimitive) {
        const object_model::MethodCandidates candidates = BaseCommon<G>::lookForMethodForOperator(
            this->node, left->type(), right, Token::operatorText(operatorId), 1, object_model::TypePtr(), false);
        // None or several candidates are no error at this point: the built-in rule and the later
        // attempts still get their turn.
        if (candidates.size() == 1) {
            useOperatorMethod(candidates);
            return true;
        }
    }

    const OperatorRule* rule = ruleOf(operatorId);
    const bool leftFitsRule = rule && fits(rule->operands, *leftType, *rightType);
    const bool rightFitsRule = rule && fits(rule->operands, *rightType, *leftType);
    // A failure names the operands as they were written, so the first attempt's findings stay.
    if (attempt == 0) {
        leftFits = leftFitsRule;
        rightFits = rightFitsRule;
    }

    // This comes before the common-type path. The signed side goes to int64 while the other side
    // stays uint64, so the two sides have different types, and `mixedSignComparison` is what marks
    // that.
    if (isComparison(operatorId)) {
        const object_model::TypePtr int64 = builtinType(Kind::Int64);
        if (leftType->isSigned && rightType->kind == Kind::UInt64) {
            mixedSignComparison = true;
            this->ownType = builtinType(Kind::Bool);
            left->setTargetType(int64, true);
            return true;
        }
        // The signed operand is moved to the left so that both cases end in one form. A uint64 5
        // `<` an int32 -1 becomes -1 `>` 5, which is false as well; without mirroring the operator
        // the answer would turn into true.
        if (leftType->kind == Kind::UInt64 && rightType->isSigned) {
            mixedSignComparison = true;
            this->ownType = builtinType(Kind::Bool);
            std::swap(left, right);
            operatorId = mirrored(operatorId);
            left->setTargetType(int64, true);
            return true;
        }
    }

    if (leftFitsRule && rightFitsRule) {
        typeBuiltin(attempt, leftType, rightType);
        // `typeBuiltin` leaves the own type empty when the operands have no common type, and the
        // attempt then counts as failed.
        if (this->ownType) return true;
    }
    if (swapped) std::swap(left, right);
    return false;
}

template <class G>
void BinaryCommon<G>::useOperatorMethod(const object_model::MethodCandidates& found) {
    // The silent lookup reported nothing, so its reports are made now, before the conversion below
    // can change what the right operand's type is.
    BaseCommon<G>::reportOperatorMethod(this->node, left->type(), right, Token::operatorText(operatorId), found);
    operatorMethod = found.begin()->second;
    if (!operatorMethod) return;
    // The left operand is the value that the method is called on and gets no conversion here; the
    // right one is converted to the method's first parameter.
    right->setTargetType(operatorMethod->parameterTypeFor(0), true);
    // The method's return type is taken as it is, so an overloaded comparison does not have to
    // give Bool.
    this->ownType = operatorMethod->getReturnType();
}

template <class G>
void BinaryCommon<G>::typeBuiltin(int attempt, const object_model::TypePtr& leftType,
                                  const object_model::TypePtr& rightType) {
    // Dereferenced without a test: the caller gets here after both operands fitted a rule, so one
    // exists for this operator.
    const OperatorRule& rule = *ruleOf(operatorId);
    object_model::TypePtr operandType;
    // Conversions count as implicit in the first attempt; the later attempts and the logical
    // operators pass false.
    bool implicit = attempt == 0;
    if (isApproximate(operatorId) && leftType->isFloatingPoint && rightType->isFloatingPoint &&
        leftType->kind != rightType->kind) {
        // Mixed precisions compare at the lower one.
        operandType = builtinType(Kind::Real32);
    } else if (isLogical(operatorId)) {
        operandType = builtinType(Kind::Bool);
        implicit = false;
    } else {
        operandType = commonTypeOf(leftType, rightType);
    }
    // Leaves before either operand is touched. The empty own type tells `tryAttempt` that nothing
    // was typed.
    if (!operandType) return;
    left->setTargetType(operandType, implicit);
    right->setTargetType(operandType, implicit);
    this->ownType = rule.boolResult ? builtinType(Kind::Bool) : operandType;

    if (isApproximate(operatorId)) {
        // Read after the conversions, so this is the type in which the values are compared.
        // Anything other than Real32 selects the real64 function.
        const object_model::TypePtr compared = left->type();
        const char* precision = compared && compared->kind == Kind::Real32 ? "real32" : "real64";
        // The operator at offset 2 from ApproxEqual, compared at real64, gives
        // `___approx_less(real64, real64)`. The text must match the library's signature exactly,
        // blank after the comma included, or the lookup has nothing to find.
        const std::string signature = std::string(kApproxFunctions[operatorId - OperatorId::ApproxEqual]) + "(" +
                                      precision + ", " + precision + ")";
        operatorMethod = library() ? library()->findGlobalMethod(signature) : object_model::MethodPtr();
    }
}

// Both operands must have an own type, since the texts name them; `doParse` returns earlier when
// one is missing.
template <class G>
void BinaryCommon<G>::fail(bool leftFits, bool rightFits, uint64_t line) const {
    const std::string description = this->node->description();
    // When one side is unfit, the message points at that operand. When the flags agree, either
    // both are unfit or both fit but nothing joined them, and the message names both types.
    if (leftFits != rightFits) {
        const ExpressionPtr& unusable = leftFits ? right : left;
        core::string::Formatter related("...   in %1");
        related.arg(description);
        reportWithRelated(5, parseChecker(line), unusable->location(),
                          core::string::Formatter("Cannot use type `%1`").arg(unusable->ownType->getName()).toString(),
                          this->location(), std::move(related));
    } else {
        core::string::Formatter first("...   to types `%1`");
        first.arg(left->ownType->getName());
        core::string::Formatter second("...   and `%1`");
        second.arg(right->ownType->getName());
        reportWithTwoRelated(5, parseChecker(line), this->location(),
                             core::string::Formatter("Cannot apply %1").arg(description).toString(), left->location(),
                             std::move(first), right->location(), std::move(second));
    }
    throw CompilerLineError();
}

// Settles the test now where the declared types decide it, and otherwise picks the method that
// asks the value at run time. Unlike the other operators, an untyped left side is an error here.
template <class G>
void BinaryCommon<G>::checkTypeTest(const ResolutionContext& context) {
    const object_model::TypePtr tested = left->type();
    if (!tested) {
        reportError(5, parseChecker(__LINE__), left->location(), "Unknown type");
        throw CompilerLineError();
    }
    // `right` stays empty for a type test, so the position has to come from the token.
    const core::SourceInfo at = SourceLocation::fromNode(*rightToken);
    if (rightToken->kind != TokenKind::Identifier) {
        reportError(5, parseChecker(__LINE__), at, "Literal meta type expected");
        throw CompilerLineError();
    }
    const std::string name = rightToken->valueText();
    testedType = library() ? library()->findType(name) : object_model::TypePtr();
    if (!testedType) {
        reportError(5, parseChecker(__LINE__), at, core::string::Formatter("`%1` is not a type").arg(name).toString());
        throw CompilerLineError();
    }
    highlight(context, rightToken, HighlightKind::EntityName, true);
    this->ownType = builtinType(Kind::Bool);

    const bool leftIsClass = tested->kind == Kind::Object;
    const bool leftIsVar = tested->kind == Kind::Var;
    const bool testsVar = testedType->kind == Kind::Var;
    // The left side is first converted to the root object type, because the method is looked up
    // there and not in the operand's own class.
    const auto runTimeTest = [this](const char* signature) {
        const object_model::TypePtr root = builtinType(Kind::Object);
        left->setTargetType(root, false);
        operatorMethod = typeMethod(root, signature);
    };
    // The exact test. Classes related in either direction need the run-time type, since an object
    // may belong to a class derived from its declared one. For the remaining types other than var,
    // comparing the two ids is the whole answer.
    if (operatorId == OperatorId::NullEqual) {
        if (leftIsClass && (TypeT::isNarrower(tested->id, testedType->id) ||
                            TypeT::isNarrower(testedType->id, tested->id))) {
            runTimeTest("get_type_id()");
        } else if (leftIsVar && !testsVar) {
            // A var's declared type says nothing about its content, so the content is asked.
            // Testing a var for var itself goes to the static branch, where the ids are equal and
            // the result is true.
            operatorMethod = typeMethod(tested, "get_type_id_of_content()");
        } else {
            staticTypeTest = true;
            staticTypeTestResult = tested->id == testedType->id;
        }
        return;
    }
    // The run-time question remains when the tested type is narrower than the declared one, as for
    // a Base value tested for Derived. A Derived value tested for Base is settled below as true,
    // and unrelated classes as false.
    if (leftIsClass && testedType != tested && TypeT::isNarrower(testedType->id, tested->id)) {
        runTimeTest("is_a(uint64)");
    } else if (leftIsVar && !testsVar) {
        operatorMethod = typeMethod(tested, "content_is_a(uint64)");
    } else {
        staticTypeTest = true;
        staticTypeTestResult = TypeT::isNarrower(tested->id, testedType->id);
    }
}

// The header declares these instantiations extern and the member bodies are in this file, so
// another generator needs its own lines here or its users will not link.
template class BinaryCommon<NoCodeGenerator>;
template class Binary<NoCodeGenerator>;

}  // namespace compiler::code_model
