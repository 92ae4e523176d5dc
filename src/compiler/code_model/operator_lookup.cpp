// Operator methods: which of a type's methods named like an operator fits an operand, the
// numeric tie-break that overload resolution shares, and the type an assigned value converts to
// when a value type's "=" method takes it.
#include <algorithm>
#include <array>

#include "compiler/code_model/base_common.h"
#include "compiler/code_model/expression_common.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;

// Chooses a type's operator method for an operand. The lookup sorts the methods of that name into
// buckets by how well the operand casts to their first parameter, keeps the best bucket and thins
// it by numeric closeness. What remains can be reported at once or later through
// reportOperatorMethod, and both ways share reportCandidates, which throws a line error unless a
// single usable method is left. Assignment builds on this to find the type that a value converts
// to.
KESTRO_LOG_SOURCE(kSource);
// The rank doubles as the bucket index. Rank 1 draws the lossy-call warning, and the numeric
// tie-break starts at rank 3.
constexpr size_t kRanks = 5;  // 0 (not viable) to 4 (perfect)

// The function name is fixed, so the reports made in the helpers below are still attributed to the
// lookup; only the line varies.
core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, "lookForMethodForOperator"); }

// The family nibble of a built-in numeric id and its byte size; family 0 for anything else.
struct NumericId {
    uint64_t family = 0;
    uint64_t size = 0;
};

NumericId numericId(const object_model::TypePtr& type) {
    if (!type) return {};
    // The id is split into its top 4 bits and its lower 60. For example, 0x9000000000000004 gives
    // family 9 and size 4.
    const uint64_t family = type->id >> 60;
    if (family != 0x9 && family != 0xa && family != 0xb) return {};
    return {family, type->id & ((uint64_t(1) << 60) - 1)};
}

object_model::TypePtr firstParameterOf(const object_model::MethodPtr& method) {
    // The parameter's type is held weakly, so a type that is gone looks the same as a method
    // without parameters.
    return method->arguments.empty() ? object_model::TypePtr() : method->arguments.front().type.lock();
}

// The non-static methods of that name of the type's class and its superclasses, one per
// signature (a subclass's method replaces its superclass's).
object_model::MethodCandidates operatorMethods(const object_model::TypePtr& owner, const std::string& name) {
    object_model::MethodCandidates candidates;
    // A null type, or one without a class, yields no candidates, which the report treats as an
    // unresolved call.
    const object_model::ClassPtr ownerClass = owner ? owner->getClass() : object_model::ClassPtr();
    if (ownerClass) ownerClass->collectMethods(candidates, name, false, object_model::ChainMode::DerivedFirst);
    return candidates;
}

// "%1::%2(%3)" of the three call reports.
core::String callText(const char* format, const object_model::TypePtr& owner, const std::string& name,
                      const object_model::TypePtr& operandType) {
    // Both types must be non-null here. A type without a class is shown under its own name.
    const object_model::ClassPtr ownerClass = owner->getClass();
    return core::string::Formatter(format)
        .arg(ownerClass ? ownerClass->name : owner->getName())
        .arg(name)
        .arg(operandType->getName())
        .toString();
}

// The reports of an operator lookup's result, its candidates of rank `best`: an unresolved, a
// failed (removed) or an ambiguous call is reported at `token` and raises a line error; a lossy
// one is an optional warning.
void reportCandidates(const TokenPtr& token, const object_model::TypePtr& owner, const std::string& name,
                      const object_model::TypePtr& operandType, const object_model::MethodCandidates& result,
                      size_t best) {
    const core::SourceInfo at = SourceLocation::fromNode(token);
    if (result.empty()) {
        reportError(5, checker(__LINE__), at, callText("Unresolved call to '%1::%2(%3)'", owner, name, operandType));
        throw CompilerLineError();
    }
    if (result.size() == 1) {
        const auto& [signature, method] = *result.begin();
        // Tested before the rank, so a removed method is an error and never just a lossy warning.
        if (method->has(object_model::MethodAttribute::Removed)) {
            reportWithRelated(5, checker(__LINE__), at,
                              callText("Method call '%1::%2(%3)' is failed", owner, name, operandType),
                              method->location(),
                              core::string::Formatter("...  as it is resolved to '%1' that is removed %2")
                                  .arg(signature)
                                  .arg(method->removalText));
            throw CompilerLineError();
        }
        if (best == 1) {
            // Without program options there is no setting to consult, and the warning is left out.
            if (const ProgramOptions* options = ProgramOptions::instance()) {
                reportIfEnabledWithRelated(options->diagLossyCall(), checker(__LINE__), at,
                                           callText("Method call '%1::%2(%3)' could lose data", owner, name,
                                                    operandType),
                                           method->location(),
                                           core::string::Formatter("...  as it is resolved to '%1'").arg(signature));
            }
        }
        // The one way out without an exception: a single method that is not removed.
        return;
    }
    RelatedList related;
    bool first = true;
    for (const auto& [signature, method] : result) {
        const bool removed = method->has(object_model::MethodAttribute::Removed);
        // Only the first line carries the lead-in. Two candidates A and B give "...  candidates
        // are: 'A'" and then "...  'B'", with the removal text appended to a removed one.
        related.emplace_back(method->location(),
                             core::string::Formatter("...  %1'%2'%3")
                                 .arg(first ? "candidates are: " : "")
                                 .arg(signature)
                                 .arg(removed ? core::string::Formatter(" ( removed %1)").arg(method->removalText)
                                                    .toString()
                                              : core::String())
                                 .toString());
        first = false;
    }
    report(5, core::String(), checker(__LINE__), at,
           callText("Ambiguous call to '%1::%2(%3)'", owner, name, operandType), std::move(related));
    throw CompilerLineError();
}

}  // namespace

// Tells whether q fits the operand better than p, so that p can be dropped. Note the direction:
// true speaks against the first of the two parameters.
template <class G>
bool BaseCommon<G>::isNumericallyCloser(const object_model::TypePtr& operand, const object_model::TypePtr& p,
                                        const object_model::TypePtr& q) {
    const NumericId a = numericId(operand);
    const NumericId first = numericId(p);
    const NumericId second = numericId(q);
    // If any of the three types is not a built-in numeric one there is no basis for comparison,
    // and neither parameter beats the other.
    if (!a.family || !first.family || !second.family) return false;
    // A q outside the operand's family never wins, while a q inside it beats a p of another family
    // whatever the sizes.
    if (second.family != a.family) return false;
    if (first.family != a.family) return true;
    // Within the family the smaller parameter is closer: p of size 8 loses to q of size 4. Equal
    // sizes give false in both directions, so such a pair stays ambiguous.
    return first.size > second.size;
}

template <class G>
object_model::MethodCandidates BaseCommon<G>::lookForMethodForOperator(
    const TokenPtr& token, const object_model::TypePtr& owner, const ExpressionPtr& operand, const std::string& name,
    size_t parameterCount, const object_model::TypePtr& firstParameter, bool reportFailures) {
    const object_model::TypePtr operandType = operand ? operand->type() : object_model::TypePtr();
    // An operand without a type yields an empty result and no report, even when failures are to be
    // reported.
    if (!operandType) return {};

    std::array<object_model::MethodCandidates, kRanks> buckets;
    for (const auto& [signature, method] : operatorMethods(owner, name)) {
        if (!method || method->arguments.size() != parameterCount) continue;
        const object_model::TypePtr parameter = firstParameterOf(method);
        uint32_t rank = 0;
        if (firstParameter) {
            // A requested first parameter must be the very same type object. The operand's own
            // cast is then not consulted, so a match counts as perfect.
            rank = parameter == firstParameter ? 4 : 0;
        } else if (parameter) {
            // A method whose first parameter is absent or gone keeps rank 0 and never becomes a
            // candidate.
            rank = castKindRank(operand->castKindTo(parameter));
        }
        // Ranks above 4 are clamped so that they stay within the array.
        if (rank > 0) buckets[std::min<size_t>(rank, kRanks - 1)].emplace(signature, method);
    }
    // Bucket 0 is never filled, so reaching it means that nothing fits and the result is empty.
    size_t best = kRanks - 1;
    while (best > 0 && buckets[best].empty()) --best;
    // Lower buckets are discarded for good: two equally good matches remain ambiguous even if a
    // single weaker one exists.
    object_model::MethodCandidates result = buckets[best];

    // Among equally good widening or perfect matches the numerically closest parameter wins;
    // every comparison looks at the candidates as they were before any was dropped.
    if (result.size() > 1 && best >= 3) {
        const object_model::MethodCandidates compared = result;
        for (const auto& [signature, method] : compared) {
            const object_model::TypePtr parameter = firstParameterOf(method);
            for (const auto& [otherSignature, other] : compared) {
                if (otherSignature == signature && other == method) continue;
                // With an operand of size 2 and parameters of sizes 4 and 8 in the same family,
                // the second is dropped because the first is closer.
                if (isNumericallyCloser(operandType, parameter, firstParameterOf(other))) {
                    result.erase(signature);
                    break;
                }
            }
        }
    }
    // Reported after the tie-break, so only candidates that are still tied count as ambiguous.
    // With reporting on, the return below is reached only with one usable method.
    if (reportFailures) reportCandidates(token, owner, name, operandType, result, best);
    return result;
}

// Lets a caller look up without reports first and report the result it settled on later. The
// result must not be empty, since its first entry is read at once.
template <class G>
void BaseCommon<G>::reportOperatorMethod(const TokenPtr& token, const object_model::TypePtr& owner,
                                         const ExpressionPtr& operand, const std::string& name,
                                         const object_model::MethodCandidates& found) {
    // The lookup ranked its single winner by the cast that the operand needs to its parameter,
    // which is what decided the winner's rank.
    const object_model::TypePtr parameter = firstParameterOf(found.begin()->second);
    // The same clamp as in the lookup, so that rank 1 means a lossy call here too.
    const size_t best = std::min<size_t>(castKindRank(operand->castKindTo(parameter)), kRanks - 1);
    reportCandidates(token, owner, name, operand->type(), found, best);
}

template <class G>
object_model::MethodPtr BaseCommon<G>::findOperatorMethod(const TokenPtr& token, const object_model::TypePtr& owner,
                                                          const ExpressionPtr& operand, const std::string& name,
                                                          size_t parameterCount,
                                                          const object_model::TypePtr& firstParameter, bool report) {
    const object_model::MethodCandidates candidates =
        lookForMethodForOperator(token, owner, operand, name, parameterCount, firstParameter, report);
    // None and several both become null. Without reporting, a single removed method is still
    // returned, because only the report checks for removal.
    return candidates.size() == 1 ? candidates.begin()->second : object_model::MethodPtr();
}

template <class G>
object_model::TypePtr BaseCommon<G>::lookForAssignmentOperator(const TokenPtr& token,
                                                               const object_model::TypePtr& target,
                                                               const ExpressionPtr& value) {
    // A value that casts to the target in some way, even a lossy one, converts directly and no "="
    // method is looked up.
    if (!value || castKindRank(value->castKindTo(target)) >= 1) return target;
    if (!target || !Kind::isValueType(target->kind)) return target;
    // Reporting is on, so an unresolved, removed or ambiguous "=" raises a line error here. A null
    // method therefore means that the value has no type.
    const object_model::MethodPtr method = findOperatorMethod(token, target, value, "=", 1, {}, true);
    if (!method) return target;
    const object_model::TypePtr parameter = firstParameterOf(method);
    if (!parameter) return target;
    // A var parameter takes anything; a typed value keeps converting to the typed target.
    const object_model::TypePtr valueType = value->type();
    // If the "=" of a typed target takes var, a typed value yields the target type, whereas a var
    // value yields var.
    if (target->kind != Kind::Var && parameter->kind == Kind::Var && valueType && valueType->kind != Kind::Var) {
        return target;
    }
    return parameter;
}

// As these definitions are not in a header, other files can use only the instantiations listed
// here; a changed signature must be changed here as well.
template object_model::MethodCandidates BaseCommon<NoCodeGenerator>::lookForMethodForOperator(
    const TokenPtr&, const object_model::TypePtr&, const ExpressionPtr&, const std::string&, size_t,
    const object_model::TypePtr&, bool);
template void BaseCommon<NoCodeGenerator>::reportOperatorMethod(const TokenPtr&, const object_model::TypePtr&,
                                                               const ExpressionPtr&, const std::string&,
                                                               const object_model::MethodCandidates&);
template object_model::MethodPtr BaseCommon<NoCodeGenerator>::findOperatorMethod(
    const TokenPtr&, const object_model::TypePtr&, const ExpressionPtr&, const std::string&, size_t,
    const object_model::TypePtr&, bool);
template object_model::TypePtr BaseCommon<NoCodeGenerator>::lookForAssignmentOperator(
    const TokenPtr&, const object_model::TypePtr&, const ExpressionPtr&);
template bool BaseCommon<NoCodeGenerator>::isNumericallyCloser(const object_model::TypePtr&,
                                                               const object_model::TypePtr&,
                                                               const object_model::TypePtr&);

}  // namespace compiler::code_model
