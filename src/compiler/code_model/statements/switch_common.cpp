// The switch statement's checks: case values typed like the switched value, the choice between a
// table switch and a series of comparisons, the overlap check and the comparison methods.
#include "compiler/code_model/statements/switch_common.h"
#include "core/log_source.h"

#include <map>
#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/code_model/statements/choice_flow.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Turns a switch token into cases and settles how the switch will be compared. doParse starts by
// assuming a table switch, and addCaseValue withdraws that as soon as one value is not an integer
// literal. A table switch then goes through checkOverlap, which also counts the cases, while
// another switch looks up the comparison methods its values asked for. The remaining methods walk
// the parsed cases and the default block for reachability, forward references and dumps, so they
// depend on doParse having filled them.
KESTRO_LOG_SOURCE(kSource);
constexpr uint64_t kCaseLimit = 256;

// Whether the node is a literal of an integer type, as a table switch needs.
template <class G>
bool isIntegralLiteral(const std::shared_ptr<Expression<G>>& node) {
    if (!node || !node->isLiteral()) return false;
    const object_model::TypePtr type = node->type();
    return type && type->isIntegral;
}

// The cast to LiteralCommon is unchecked, so the node must be a literal. doParse keeps that rule
// by calling checkOverlap only while jumpTable is still true, which means that every value and
// bound passed isIntegralLiteral.
template <class T, class G>
T literalValue(const std::shared_ptr<Expression<G>>& node) {
    return core::cast::to<T>(static_cast<const LiteralCommon<G>&>(*node).value, false);
}

// Chooses the key type of the overlap check. With unsigned keys a negative case value could not
// sort below zero, and a range such as -1..1 could not be ordered properly.
bool isSignedIntegerKind(uint32_t kind) {
    using namespace object_model::TypeKind;
    return kind == Int8 || kind == Int16 || kind == Int32 || kind == Int64;
}

}  // namespace

template <class G>
SwitchCommon<G>::~SwitchCommon() = default;

template <class G>
typename SwitchCommon<G>::ExpressionPtr SwitchCommon<G>::caseExpression(const ResolutionContext& context,
                                                                       const TokenPtr& token) {
    ExpressionPtr created = BaseCommon<G>::expression(context, token, this);
    // The target type is set only when the switched value has one; otherwise the case expression
    // keeps the type it found for itself.
    if (const object_model::TypePtr type = value->type()) created->setTargetType(type, true);
    return created;
}

// The three results only move one way: jumpTable can be cleared here but not set, and the two
// flags can be set but not cleared. One unsuitable value therefore decides for the whole switch,
// whatever values come before or after it.
template <class G>
void SwitchCommon<G>::addCaseValue(const ResolutionContext& context, const TokenPtr& token, Case& into,
                                   bool& needsEquality, bool& needsRange) {
    const object_model::TypePtr type = value->type();
    const bool valueType = isValueKindType(type);
    CaseValue added;
    if (token->isOperator(OperatorId::DotDot)) {
        // A range needs an ordering, which is refused for Bool. The throw leaves doParse before
        // the clause being built is added to cases.
        if (type && type->kind == object_model::TypeKind::Bool) {
            reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), SourceLocation::fromNode(token),
                        core::String("Cannot use type `%1` in a range").arg(type->getName()).toString());
            throw CompilerLineError();
        }
        added.lowerBound = caseExpression(context, childAt(token, 0));
        added.upperBound = caseExpression(context, childAt(token, 1));
        // The token marks the value as a range for checkOverlap, which uses it to sort values into
        // its two passes. A range leaves the single value empty, and dump relies on that instead.
        added.rangeToken = token;
        if (!isIntegralLiteral(added.lowerBound) || !isIntegralLiteral(added.upperBound)) jumpTable = false;
        // Comparison methods are requested only for value kinds, so a switch over another kind is
        // not rejected for lacking them.
        if (valueType) needsRange = true;
    } else {
        added.value = caseExpression(context, token);
        if (!isIntegralLiteral(added.value)) jumpTable = false;
        if (valueType) needsEquality = true;
    }
    into.values.push_back(std::move(added));
}

// Finds the method by its full signature text: for "==" and a type whose name is T the key is
// "==(T)". The operand type must thus be the switched type itself. A value without a type, or a
// type without a class, gives an empty result, which doParse reports as an absent operator.
template <class G>
object_model::MethodPtr SwitchCommon<G>::comparisonMethod(const char* name) const {
    const object_model::TypePtr type = value->type();
    const object_model::ClassPtr owner = type ? type->getClass() : object_model::ClassPtr();
    if (!owner) return {};
    const std::string signature = std::string(name) + "(" + type->getName() + ")";
    return owner->findMethod(signature, object_model::ChainMode::OwnOnly);
}

template <class G>
void SwitchCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    // Set before the clauses are read because they can only clear it. A switch without any case
    // clause therefore stays a table switch with a count of 0.
    jumpTable = true;
    const TokenPtr valueToken = childAt(token, 0);
    value = BaseCommon<G>::expression(context, valueToken, this);
    // In permissive mode an untyped value ends the parse here, before any clause is read, so cases
    // and the default block are not filled. No exception is thrown, and compilation can go on.
    if (ProgramOptions::permissive() && !value->ownType) {
        reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), SourceLocation::fromNode(valueToken),
                    core::String("Incomplete value"));
        return;
    }

    bool needsEquality = false;
    bool needsRange = false;
    // The first child is the switched value, so the clauses start at the second.
    for (auto clause = std::next(token->children.begin()); clause != token->children.end(); ++clause) {
        const TokenPtr& clauseToken = *clause;
        if (clauseToken->isKeyword(KeywordId::Case)) {
            // A case needs both its values and its body; a clause with fewer than two children is
            // dropped without a message. Past this test, children 0 and 1 can both be read.
            if (clauseToken->children.size() < 2) continue;
            Case added;
            added.token = clauseToken;
            const TokenPtr& values = clauseToken->children.front();
            // A comma groups several values under one body, so "1, 3..5" gives one Case with two
            // entries, a single value and a range. Without a comma the child is itself the only
            // value.
            if (values->isOperator(OperatorId::Comma)) {
                for (const TokenPtr& one : values->children) addCaseValue(context, one, added, needsEquality, needsRange);
            } else {
                addCaseValue(context, values, added, needsEquality, needsRange);
            }
            added.block = BaseCommon<G>::body(context, childAt(clauseToken, 1), this);
            cases.push_back(std::move(added));
        } else if (!clauseToken->children.empty()) {
            // A later default block replaces an earlier one.
            defaultBlock = BaseCommon<G>::body(context, clauseToken->children.front(), this);
        }
    }

    const object_model::TypePtr type = value->type();
    if (jumpTable) {
        // The signedness comes from the switched value's type, not from the literals. A value
        // without a type is compared as unsigned.
        if (type && isSignedIntegerKind(type->kind)) {
            checkOverlap<int64_t>();
        } else {
            checkOverlap<uint64_t>();
        }
        // Exceeding the limit costs only the table: the parse ends normally, unlike the failed
        // method lookups below, which throw. The count covers every value inside the ranges, so a
        // single clause 1..1000 is enough to exceed it.
        if (caseCount > kCaseLimit) {
            reportError(4, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                        core::String("The number of cases (%1) in switch exceeds the limit (256), falling back to "
                                     "series of if-else.")
                            .arg(std::to_string(caseCount)).toString());
            jumpTable = false;
        }
        return;
    }
    // Reached only without a table. The two needs are independent: a switch with single values
    // alone does not require ">=" and "<=", and one with ranges alone does not require "==".
    if (needsEquality) {
        equalityMethod = comparisonMethod("==");
        if (!equalityMethod) {
            reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                        core::String("Cannot find equality operator to use type `%1` in switch").arg(typeText(type)).toString());
            throw CompilerLineError();
        }
    }
    if (needsRange) {
        greaterOrEqualMethod = comparisonMethod(">=");
        lessOrEqualMethod = comparisonMethod("<=");
        // A range has two ends to test, so lacking either method is an error.
        if (!greaterOrEqualMethod || !lessOrEqualMethod) {
            reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                        core::String("Cannot find range comparison operators to use type `%1` in switch")
                            .arg(typeText(type))
                            .toString());
            throw CompilerLineError();
        }
    }
}

// Works in two passes, ranges first and single values second, so that a value is compared with all
// ranges wherever they stand in the source. With case 5 written before case 1..10, the fault is
// still found, and it is reported at the 5. The first fault ends the check, which leaves caseCount
// holding only what was counted up to then.
template <class G>
template <class T>
void SwitchCommon<G>::checkOverlap() {
    caseCount = 0;
    struct Range {
        T lower;
        core::SourceInfo location;
    };
    // The stored ranges do not overlap, because each one is checked before it is inserted.
    // Ordering them by upper bound therefore orders them by lower bound too, and looking at the
    // nearest neighbours is enough.
    std::map<T, Range> ranges;             // by upper bound
    std::map<T, core::SourceInfo> singles;  // by value
    // Reported at the option's level; a quiet option still stops the check at the first fault.
    const auto fault = [](const ExpressionPtr& at, const char* message, core::SourceInfo relatedAt,
                          const char* related) {
        reportIfEnabled(&ProgramOptions::diagOverlappingCases, core::SourceInfo(kSource, __LINE__, "checkOverlap"),
                        at->location(), core::String(message), RelatedList{{relatedAt, core::String(related)}});
    };
    for (const Case& one : cases) {
        for (const CaseValue& caseValue : one.values) {
            if (!caseValue.rangeToken) continue;
            const T lower = literalValue<T>(caseValue.lowerBound);
            const T upper = literalValue<T>(caseValue.upperBound);
            // Equal bounds are refused as well, so 5..5 is reported as inverted; a stored range
            // thus holds at least two values.
            if (lower >= upper) {
                fault(caseValue.lowerBound, "Inverted range. Left value should be smaller",
                      caseValue.upperBound->location(), "...  than the right value of a range");
                return;
            }
            // Finds the nearest stored range that ends after the new one. They overlap if that
            // range starts at or before the new upper bound: with 1..10 stored, a new 5..8 finds
            // the key 10, and 8 >= 1 is a fault.
            const auto above = ranges.upper_bound(upper);
            if (above != ranges.end() && upper >= above->second.lower) {
                fault(caseValue.lowerBound, "Case range overlaps", above->second.location, "...  with the range");
                return;
            }
            if (above != ranges.begin()) {
                const auto below = std::prev(above);
                // The neighbour below ends at or before the new upper bound, so it overlaps if it
                // reaches the new lower bound. With 1..10 stored, both 10..20 and 5..10 fail here,
                // the second because upper_bound skips an equal key. An upper bound already in the
                // map therefore does not get as far as the insertion.
                if (below->first >= lower) {
                    fault(caseValue.lowerBound, "Case range overlaps", below->second.location, "...  with the range");
                    return;
                }
            }
            ranges.emplace(upper, Range{lower, caseValue.lowerBound->location()});
            // Unsigned arithmetic that wraps: the full 64-bit range counts as 0.
            caseCount += static_cast<uint64_t>(upper) - static_cast<uint64_t>(lower) + 1;
        }
    }
    for (const Case& one : cases) {
        for (const CaseValue& caseValue : one.values) {
            if (caseValue.rangeToken) continue;
            const T single = literalValue<T>(caseValue.value);
            // The first range ending at or after the value is the only one that can hold it. With
            // 1..5 and 10..20 stored, 7 finds the second range, whose lower bound 10 is greater,
            // so it passes; 5 finds the first range and is a fault.
            if (const auto range = ranges.lower_bound(single); range != ranges.end() && range->second.lower <= single) {
                fault(caseValue.value, "Case value overlaps", range->second.location, "...  with the range");
                return;
            }
            // The map spans all clauses, so a repeated value is found within one clause as well as
            // between two.
            if (const auto earlier = singles.find(single); earlier != singles.end()) {
                fault(caseValue.value, "Case value overlaps", earlier->second, "...  with the value");
                return;
            }
            singles.emplace(single, caseValue.value->location());
            ++caseCount;
        }
    }
}

template <class G>
void SwitchCommon<G>::checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) {
    foldChoiceReachability(defaultBlock, cases, [](const Case& one) { return one.block; }, returns, mayReturn, breaks, mayBreak,
                           mayExit);
}

template <class G>
void SwitchCommon<G>::explainMissingReturn(RelatedList& related) const {
    explainChoiceMissingReturn<G>(*this, defaultBlock, cases, [](const Case& one) { return one.block; }, related);
}

template <class G>
bool SwitchCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = value ? value->checkForwardReferences(stack, defined) : true;
    for (const Case& one : cases) {
        for (const CaseValue& caseValue : one.values) {
            // A single value has no bounds and a range has no single value, so the empty parts are
            // skipped.
            for (const ExpressionPtr& part : {caseValue.value, caseValue.lowerBound, caseValue.upperBound}) {
                // The call stands before "&& result" so that it runs even after an earlier
                // failure; the other way round, the first failure would skip the checks of the
                // remaining parts and blocks.
                if (part) result = part->checkForwardReferences(stack, defined) && result;
            }
        }
        result = one.block->checkForwardReferences(stack, defined) && result;
    }
    if (defaultBlock) result = defaultBlock->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void SwitchCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    const std::string inner = indent + "\t\t";
    // Puts the position of the switch token before each heading; the nested expressions and blocks
    // write their own lines through dump.
    const auto line = [&](const char* text) {
        writeDumpPosition(out, token);
        out << indent << text;
    };
    line("\tSwitch\n");
    if (value) value->dump(out, indent + '\t');
    for (const Case& one : cases) {
        for (const CaseValue& caseValue : one.values) {
            // An empty single value means a range, whose two bounds are then dereferenced without
            // a test.
            if (caseValue.value) {
                line("\t\tcase:\n");
                caseValue.value->dump(out, inner);
            } else {
                line("\t\tfrom:\n");
                caseValue.lowerBound->dump(out, inner);
                line("\t\tto:\n");
                caseValue.upperBound->dump(out, inner);
            }
        }
        line("\t\tbody:\n");
        one.block->dump(out, inner);
    }
    if (!defaultBlock) return;
    line("\t\telse:\n");
    defaultBlock->dump(out, inner);
}

// The template bodies are in this source file, so the generator type used elsewhere has to be
// instantiated here; the header declares these instantiations extern. checkOverlap is a member
// template and is instantiated through its two uses in doParse.
template class SwitchCommon<NoCodeGenerator>;
template class Switch<NoCodeGenerator>;

}  // namespace compiler::code_model
