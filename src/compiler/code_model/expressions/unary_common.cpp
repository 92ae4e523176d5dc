// The unary expression: one table of result types by operator and operand kind, the operator
// method for every other operand, and the write-through of a parenthesised expression.
#include "compiler/code_model/expressions/unary_common.h"
#include "core/log_source.h"

#include <limits>
#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;

KESTRO_LOG_SOURCE(kSource);

// The result keeps the operand's type.
constexpr uint32_t kSame = std::numeric_limits<uint32_t>::max();

// The built-in result of an operator on operands whose kind lies in [first, last]; an operand
// that no row covers is typed through the operator method of its class.
struct UnaryRule {
    uint32_t op;
    uint32_t first;
    uint32_t last;
    uint32_t result;  // a type kind, or kSame
    bool mayOverflow;
};

// findRule takes the first row that matches, and the ranges rest on the numeric order of the type
// kinds, so reordering those kinds changes which operands a row covers. The parenthesis row runs
// from 0 to kSame, the largest uint32_t, and so matches every kind: a parenthesised expression
// never reaches the operator-method lookup.
constexpr UnaryRule kRules[] = {
    {OperatorId::Not, Kind::Bool, Kind::Int64, Kind::Bool, false},
    {OperatorId::Not, Kind::Object, Kind::Object, Kind::Bool, false},
    {OperatorId::BitNot, Kind::UInt8, Kind::Int64, kSame, false},
    {OperatorId::LeftParen, 0, kSame, kSame, false},
    {OperatorId::UnaryPlus, Kind::UInt8, Kind::Real64, kSame, false},
    // negating an unsigned value needs the next wider signed type; uint64 has none
    {OperatorId::UnaryMinus, Kind::UInt8, Kind::UInt8, Kind::Int16, false},
    {OperatorId::UnaryMinus, Kind::UInt16, Kind::UInt16, Kind::Int32, false},
    {OperatorId::UnaryMinus, Kind::UInt32, Kind::UInt32, Kind::Int64, false},
    {OperatorId::UnaryMinus, Kind::UInt64, Kind::UInt64, Kind::Int64, true},
    {OperatorId::UnaryMinus, Kind::Int8, Kind::Int8, kSame, false},
    {OperatorId::UnaryMinus, Kind::Int16, Kind::Int16, kSame, false},
    {OperatorId::UnaryMinus, Kind::Int32, Kind::Int32, kSame, false},
    {OperatorId::UnaryMinus, Kind::Int64, Kind::Real64, kSame, false},
};

// Lets doParse tell an operator that is not unary at all from a known one whose operand kind has
// no row. An operator implemented only by class methods would still need a row here to get past
// this check.
bool isUnaryOperator(uint32_t id) {
    for (const UnaryRule& rule : kRules) {
        if (rule.op == id) return true;
    }
    return false;
}

const UnaryRule* findRule(uint32_t id, uint32_t operandKind) {
    for (const UnaryRule& rule : kRules) {
        if (rule.op == id && operandKind >= rule.first && operandKind <= rule.last) return &rule;
    }
    return nullptr;
}

}  // namespace

template <class G>
UnaryCommon<G>::~UnaryCommon() = default;

template <class G>
Unary<G>::~Unary() = default;

template <class G>
void UnaryCommon<G>::doParse(const ResolutionContext& context) {
    // The operator is the node's own token and the operand its first child; a node without
    // children passes an empty token to the factory.
    const Token& token = *this->node;
    operatorId = token.id;
    const TokenPtr operandToken = token.children.empty() ? TokenPtr() : token.children.front();
    operand = BaseCommon<G>::expression(context, operandToken, this);
    // The operand's own check has reported why it has no type.
    const object_model::TypePtr operandType = operand->ownType;
    // Returning with ownType still empty hands the untyped state to the enclosing expression, so
    // one bad operand does not cause a second report here.
    if (!operandType) return;

    if (!isUnaryOperator(operatorId)) {
        reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                    core::string::Formatter("Unknown %1").arg(token.description()).toString());
        throw CompilerError();
    }
    if (const UnaryRule* rule = findRule(operatorId, operandType->kind)) {
        // The diagnostic does not stop the typing: negating a uint64 operand still yields int64.
        // Without program options it is skipped.
        if (rule->mayOverflow) {
            if (const ProgramOptions* options = ProgramOptions::instance()) {
                reportIfEnabled(options->diagPotentialOverflow(), core::SourceInfo(kSource, __LINE__, "doParse"),
                                this->location(),
                                core::string::Formatter("Applying %1 to type `%2` can lead to overflowing")
                                    .arg(token.description())
                                    .arg(operandType->getName())
                                    .toString());
            }
        }
        // For a uint8 operand, unary minus matches the UInt8 row and gives int16; for an int32
        // operand the row holds kSame and the type stays int32.
        this->ownType = rule->result == kSame ? operandType : builtinType(rule->result);
    } else {
        // The lookup key is the operator's text with an empty parameter list, such as "!()",
        // because the operand is the object the method is called on.
        operatorMethod = typeMethod(operandType, Token::operatorText(operatorId) + "()");
    }

    // With an operator method the operand keeps its own type. Otherwise it is converted to the
    // result type, so a negated uint8 is widened to int16 before the sign changes.
    if (operatorMethod) {
        this->ownType = operatorMethod->getReturnType();
    } else if (this->ownType) {
        operand->setTargetType(this->ownType, false);
    }
    // Still untyped here means that no row matched and no method was found, or that the method has
    // no return type.
    if (this->ownType) return;
    reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                core::string::Formatter("Cannot apply %1 to type `%2`")
                    .arg(token.description())
                    .arg(operandType->getName())
                    .toString());
    throw CompilerLineError();
}

template <class G>
void UnaryCommon<G>::applyAccess() {
    if (!(this->access & AccessMode::Write)) return;
    if (operatorId != OperatorId::LeftParen) {
        this->refuseWrite(core::SourceInfo(kSource, __LINE__, "applyAccess"));
    }
    // The parenthesised operand is read, changed and written back through this expression.
    if (operand) operand->setAccess(AccessMode::ReadWrite | AccessMode::Cascade);
}

template <class G>
bool UnaryCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    // A missing operand counts as having no forward reference.
    return operand ? operand->checkForwardReferences(stack, defined) : true;
}

template <class G>
void UnaryCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tUnary " << Token::operatorText(operatorId) << ' ';
    this->dumpType(out);
    out << '\n';
    // The method line stands at the node's own indent, before the operand, which is written one
    // tab deeper.
    if (operatorMethod) {
        writeDumpPosition(out, operatorMethod->syntaxNode.get());
        std::string text;
        out << indent << "\tcall " << operatorMethod->dump(text, true, true, false, true, true) << '\n';
    }
    if (operand) operand->dump(out, indent + '\t');
}

// The member templates are defined in this source file and the header declares these
// instantiations extern, so another generator type would need its own lines here and there.
template class UnaryCommon<NoCodeGenerator>;
template class Unary<NoCodeGenerator>;

}  // namespace compiler::code_model
