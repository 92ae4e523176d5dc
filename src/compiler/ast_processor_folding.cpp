// Constant folding and the message directives of the AST processor. Operators are applied with
// the value operators of core::Var, without letting them throw: an inapplicable pair of operands
// comes back as the null value, which the folder reports in the language's own terms.
#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "compiler/ast_processor.h"
#include "compiler/compiler_errors.h"
#include "compiler/diagnostics.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace compiler {
namespace {

KESTRO_LOG_SOURCE(kSourceFile, "src/compiler/ast_processor");
constexpr const char* kFold = "compiler::AST_Processor::simplifyConstantExpressions";
constexpr const char* kPrint = "compiler::AST_Processor::printCT";
constexpr const char* kSubstitute = "compiler::substituteValue";

// One diagnostic at a token, with an optional code text and at most one related entry.
void report(uint32_t level, const char* function, uint32_t sourceLine, const TokenPtr& at, const core::String& message,
            const core::String& code = core::String(), const TokenPtr& relatedAt = TokenPtr(),
            const core::String& relatedMessage = core::String()) {
    code_model::reportAt(level, code, core::SourceInfo(kSourceFile, sourceLine, function), *at, message,
                         relatedAt.get(), relatedMessage);
}

[[noreturn]] void failFile(uint32_t sourceLine, const TokenPtr& at, const core::String& message) {
    report(5, kFold, sourceLine, at, message);
    throw CompilerFileError();
}

[[noreturn]] void fail(uint32_t sourceLine, const TokenPtr& at, const core::String& message) {
    report(5, kFold, sourceLine, at, message);
    throw CompilerError();
}

core::String textOf(const core::Var& value) { return core::cast::to<core::String>(value, false); }

// The first and the last child when there are two distinct ones: a binary node that permissive
// parsing left with a single operand is not evaluated.
bool literalOperands(const Token& node, TokenPtr& first, TokenPtr& last) {
    if (node.children.size() < 2) return false;
    first = node.children.front();
    last = node.children.back();
    return first && last && first->isLiteral() && last->isLiteral();
}

using BinaryValueOperator = core::Var (core::Var::*)(const core::Var&, bool) const;
using ComparisonOperator = bool (core::Var::*)(const core::Var&, bool) const;

// The binary operators evaluated into a new value, indexed from `+` (22) to `&` (31); `&&` and
// `||` are folded by their own rule.
struct ArithmeticEntry {
    BinaryValueOperator apply;
    bool zeroTest;    // `/` and `%` refuse a zero divisor first
    bool nullIsError; // the bitwise operators leave an inapplicable pair to substituteValue
};
constexpr ArithmeticEntry kArithmetic[] = {
    {&core::Var::add, false, true},         {&core::Var::subtract, false, true},
    {&core::Var::multiply, false, true},    {&core::Var::divide, true, true},
    {&core::Var::modulo, true, true},       {&core::Var::shiftLeft, false, true},
    {&core::Var::shiftRight, false, true},  {&core::Var::bitwiseOr, false, false},
    {&core::Var::bitwiseXor, false, false}, {&core::Var::bitwiseAnd, false, false},
};

bool equalTo(const core::Var& a, const core::Var& b, bool) { return a == b; }
bool notEqualTo(const core::Var& a, const core::Var& b, bool) { return a != b; }
bool approxEqualTo(const core::Var& a, const core::Var& b, bool) { return a.approxEqual(b); }
bool notApproxEqualTo(const core::Var& a, const core::Var& b, bool) { return a.notApproxEqual(b); }
template <ComparisonOperator member>
bool viaMember(const core::Var& a, const core::Var& b, bool throwOnError) {
    return (a.*member)(b, throwOnError);
}

// The comparisons, indexed from `~=` (10) to `>=` (21).
using Comparison = bool (*)(const core::Var&, const core::Var&, bool);
constexpr Comparison kComparisons[] = {
    &approxEqualTo,
    &notApproxEqualTo,
    &viaMember<&core::Var::approxLess>,
    &viaMember<&core::Var::lessOrApproxEqual>,
    &viaMember<&core::Var::approxGreater>,
    &viaMember<&core::Var::greaterOrApproxEqual>,
    &equalTo,
    &notEqualTo,
    &viaMember<&core::Var::less>,
    &viaMember<&core::Var::lessOrEqual>,
    &viaMember<&core::Var::greater>,
    &viaMember<&core::Var::greaterOrEqual>,
};

// What each operator does in the folding walk.
enum class OperatorRule : uint8_t {
    Stop,           // punctuation that ends the walk
    FirstChild,     // member access and null tests: only the object side can be constant
    ChildrenOnly,   // fold the operands, keep the node
    ScopeRef,       // a constant reference, folded in full mode
    Not,
    BitNot,
    Compare,
    Arithmetic,
    ShortCircuit,
    Parenthesis,
    UnaryPlus,
    UnaryMinus,
    Call,
};

constexpr OperatorRule ruleOf(uint32_t id) {
    using R = OperatorRule;
    switch (id) {
    case OperatorId::Dot:
    case OperatorId::NullEqual:
    case OperatorId::NullApproxEqual: return R::FirstChild;
    case OperatorId::Comma:
    case OperatorId::DotDot:
    case OperatorId::Question:
    case OperatorId::Colon:
    case OperatorId::LeftBracket:
    case OperatorId::LeftBrace:
    case OperatorId::Arguments:
    case OperatorId::Index: return R::ChildrenOnly;
    case OperatorId::ScopeResolution: return R::ScopeRef;
    case OperatorId::Not: return R::Not;
    case OperatorId::BitNot: return R::BitNot;
    case OperatorId::LogicalAnd:
    case OperatorId::LogicalOr: return R::ShortCircuit;
    case OperatorId::LeftParen: return R::Parenthesis;
    case OperatorId::UnaryPlus: return R::UnaryPlus;
    case OperatorId::UnaryMinus: return R::UnaryMinus;
    case OperatorId::Call: return R::Call;
    default: break;
    }
    if (id >= OperatorId::ApproxEqual && id <= OperatorId::GreaterEqual) return R::Compare;
    if (id >= OperatorId::Plus && id <= OperatorId::BitAnd) return R::Arithmetic;
    if (id >= OperatorId::Assign && id <= OperatorId::LogicalAndAssign) return R::ChildrenOnly;
    return R::Stop;
}

// The truth values that decide `&&` and `||` when only some operands are constant.
enum class Truth : uint8_t { Unknown, False, True };

Truth truthOf(const TokenPtr& token) {
    bool value = false;
    if (!token || !AST_Processor::literalToBool(token, value)) return Truth::Unknown;
    return value ? Truth::True : Truth::False;
}

// The negation of an integral value. Values of 32 bits and less are negated from their own value
// (not from a narrower reinterpretation) and give int32 when the result fits, int64 otherwise;
// 64-bit values that have no int64 negation are refused (returns false, `refused` names them).
bool negateIntegral(const core::Var& value, core::Var& result, core::String& refused) {
    switch (value.type()) {
    case core::Var::UInt64: {
        const uint64_t magnitude = core::cast::to<uint64_t>(value, false);
        constexpr uint64_t kLimit = uint64_t(1) << 63;
        if (magnitude > kLimit) {
            refused = core::String::number(magnitude);
            return false;
        }
        result = core::Var(magnitude == kLimit ? std::numeric_limits<int64_t>::min()
                                               : -static_cast<int64_t>(magnitude));
        return true;
    }
    case core::Var::Int64: {
        const int64_t signedValue = core::cast::to<int64_t>(value, false);
        if (signedValue == std::numeric_limits<int64_t>::min()) {
            refused = core::String::number(signedValue);
            return false;
        }
        result = core::Var(-signedValue);
        return true;
    }
    default: {
        const int64_t negated = -core::cast::to<int64_t>(value, false);
        if (negated >= INT32_MIN && negated <= INT32_MAX) {
            result = core::Var(static_cast<int32_t>(negated));
        } else {
            result = core::Var(negated);
        }
        return true;
    }
    }
}

// The optional warning about `x && false` and `x || true`.
void warnBackwardShortCircuit(const TokenPtr& at) {
    code_model::reportOptional(&ProgramOptions::diagBackwardShortCircuitLogic,
                               core::SourceInfo(kSourceFile, __LINE__, kFold), *at,
                               core::String("Backward short-circuit logic"));
}

bool isDirective(const Token& token) {
    return token.isKeyword(KeywordId::HashError) || token.isKeyword(KeywordId::HashInfo) ||
           token.isKeyword(KeywordId::HashWarning);
}

}  // namespace

void substituteValue(const TokenPtr& token, const core::Var& value, uint32_t operatorId) {
    if (replaceWithLiteral(token, value)) return;
    report(5, kSubstitute, __LINE__, token,
           core::String("Cannot apply operator `%1`").arg(Token::operatorText(operatorId)).toString());
    throw CompilerError();
}

bool AST_Processor::literalToBool(const TokenPtr& token, bool& result) {
    if (!token) return false;
    switch (token->kind) {
    case TokenKind::StringLiteral:
    case TokenKind::IntegralLiteral:
    case TokenKind::FloatingPointLiteral:
    case TokenKind::BooleanLiteral:
        result = core::cast::to<bool>(token->value, false);
        return true;
    case TokenKind::NullLiteral:
        result = false;
        return true;
    default:
        return false;
    }
}

void AST_Processor::simplifyConstantExpressions(const TokenPtr& token) const {
    // A fold changes its token in place (the object keeps its place in its parent's list), so the
    // parent's list can be walked directly.
    const auto foldFrom = [this](const TokenPtr& node, size_t first) {
        size_t index = 0;
        for (const TokenPtr& child : node->children) {
            if (index++ >= first && child) simplifyConstantExpressions(child);
        }
    };
    const auto foldChildren = [&foldFrom](const TokenPtr& node) { foldFrom(node, 0); };

    TokenPtr current = token;
    while (current) {
        if (current->kind == TokenKind::CompileTimeConstant) resolveCTConstants(current);
        Token& node = *current;

        switch (node.kind) {
        case TokenKind::CompileTimeConstant:
            report(5, kFold, __LINE__, current,
                   core::String("Unresolved compile-time constant '%1'").arg(node.text()).toString());
            return;
        case TokenKind::File:
        case TokenKind::Body:
            foldChildren(current);
            return;
        case TokenKind::Local:
            if (node.children.size() != 3) return;
            current = node.children.back();
            continue;
        case TokenKind::Keyword:
            switch (node.id) {
            case KeywordId::Constant:
                if (node.children.empty()) return;
                current = node.children.back();
                continue;
            case KeywordId::HashInclude:
            case KeywordId::Case:
            case KeywordId::Elseif:
            case KeywordId::Else:
            case KeywordId::End:
            case KeywordId::If:
            case KeywordId::In:
            case KeywordId::Raise:
            case KeywordId::Return:
            case KeywordId::Scope:
            case KeywordId::Switch:
                foldChildren(current);
                return;
            case KeywordId::Define:
            case KeywordId::Instance:
                foldFrom(current, 2);
                return;
            case KeywordId::Tween:
                foldFrom(current, 1);
                return;
            case KeywordId::Loop: {
                const TokenPtr first = node.children.empty() ? TokenPtr() : node.children.front();
                if (first && first->isKeyword(KeywordId::In)) {
                    if (node.children.size() >= 2) simplifyConstantExpressions(*std::next(node.children.begin()));
                } else {
                    foldChildren(current);
                }
                return;
            }
            case KeywordId::Method:
                // In the object-model phase method bodies are folded on their own.
                if (!fullMode && !node.children.empty() && node.children.back() &&
                    node.children.back()->kind == TokenKind::Body) {
                    foldChildren(node.children.back());
                }
                return;
            case KeywordId::Property:
                if (!node.children.empty() && node.children.back() && node.children.back()->kind != TokenKind::Body) {
                    simplifyConstantExpressions(node.children.back());
                }
                return;
            default:
                return;
            }
        case TokenKind::Operator:
            break;
        default:
            return;
        }

        // An operator node.
        const uint32_t id = node.id;
        const OperatorRule rule = ruleOf(id);
        if (rule == OperatorRule::Stop) return;
        if (rule == OperatorRule::FirstChild) {
            if (node.children.empty()) return;
            current = node.children.front();
            continue;
        }
        if (rule == OperatorRule::ScopeRef) {
            if (!fullMode || node.children.size() < 2) return;
            const TokenPtr left = node.children.front();
            const TokenPtr right = node.children.back();
            if (!left || !right || left->kind != TokenKind::Identifier || right->kind != TokenKind::Identifier) return;
            const std::string typeName = left->valueText();
            const std::string constantName = right->valueText();
            ConstantResolver::ConstantLookup found;
            if (resolver) {
                found = resolver->findConstant(typeName, constantName);
            } else if (typeName.empty()) {
                found.outcome = ConstantResolver::ConstantLookup::NotDeclared;
            }
            if (found.outcome == ConstantResolver::ConstantLookup::NoClass) {
                report(5, kFold, __LINE__, left, core::String("Invalid type `%1`").arg(typeName).toString(),
                       core::String(), right, core::String("... of constant '%1'").arg(constantName).toString());
                throw CompilerError();
            }
            if (found.outcome == ConstantResolver::ConstantLookup::NotDeclared) {
                fail(__LINE__, current,
                     core::String("Constant `%1::%2` not found").arg(typeName).arg(constantName).toString());
            }
            if (found.outcome == ConstantResolver::ConstantLookup::NoValue) {
                fail(__LINE__, current,
                     core::String("The value of constant `%1::%2` cannot be calculated")
                         .arg(typeName)
                         .arg(constantName)
                         .toString());
            }
            substituteValue(current, found.value, id);
            return;
        }
        if (rule == OperatorRule::Call) {
            if (node.children.empty()) return;
            const TokenPtr callee = node.children.front();
            const TokenPtr arguments = node.children.back();
            if (callee && !(callee->isOperator(OperatorId::ScopeResolution))) {
                simplifyConstantExpressions(callee);
            }
            if (arguments && arguments != callee) simplifyConstantExpressions(arguments);
            return;
        }

        foldChildren(current);
        if (rule == OperatorRule::ChildrenOnly || node.children.empty()) return;
        const TokenPtr operand = node.children.back();
        if (!operand) return;

        switch (rule) {
        case OperatorRule::Not: {
            if (!operand->isLiteral()) return;
            const bool truth =
                operand->kind == TokenKind::NullLiteral ? false : core::cast::to<bool>(operand->value, false);
            substituteValue(current, core::Var(!truth), id);
            return;
        }
        case OperatorRule::BitNot:
            if (operand->isLiteral()) substituteValue(current, operand->value.bitwiseNot(false), id);
            return;
        case OperatorRule::Compare: {
            TokenPtr first, last;
            if (!literalOperands(node, first, last)) return;
            const bool result = kComparisons[id - OperatorId::ApproxEqual](first->value, last->value, false);
            substituteValue(current, core::Var(result), id);
            return;
        }
        case OperatorRule::Arithmetic: {
            TokenPtr first, last;
            if (!literalOperands(node, first, last)) return;
            const ArithmeticEntry& entry = kArithmetic[id - OperatorId::Plus];
            if (entry.zeroTest && last->value.approxEqual(core::Var(int32_t(0)))) {
                failFile(__LINE__, current, core::String("Division by zero"));
            }
            const core::Var result = (first->value.*entry.apply)(last->value, false);
            if (entry.nullIsError && !result.isValid()) {
                failFile(__LINE__, current,
                         core::String("Cannot apply operator %1 to '%2' and '%3'")
                             .arg(Token::operatorText(id))
                             .arg(textOf(first->value))
                             .arg(textOf(last->value))
                             .toString());
            }
            substituteValue(current, result, id);
            return;
        }
        case OperatorRule::ShortCircuit: {
            if (node.children.size() < 2) return;
            const Truth a = truthOf(node.children.front());
            const Truth b = truthOf(operand);
            const bool isAnd = id == OperatorId::LogicalAnd;
            // The value that decides the operator on its own: false for `&&`, true for `||`.
            const Truth decisive = isAnd ? Truth::False : Truth::True;
            const Truth other = isAnd ? Truth::True : Truth::False;
            if (a == decisive) {
                substituteValue(current, core::Var(!isAnd), id);
            } else if (b == decisive) {
                // Only the right side decides: the left side is still evaluated first at run time.
                if (a == Truth::Unknown) warnBackwardShortCircuit(current);
                substituteValue(current, core::Var(!isAnd), id);
            } else if (a == other && b == other) {
                substituteValue(current, core::Var(isAnd), id);
            }
            return;
        }
        case OperatorRule::Parenthesis:
            if (node.children.size() == 1 && operand->isLiteral()) substituteValue(current, operand->value, id);
            return;
        case OperatorRule::UnaryPlus:
        case OperatorRule::UnaryMinus: {
            const char sign = rule == OperatorRule::UnaryPlus ? '+' : '-';
            switch (operand->kind) {
            case TokenKind::StringLiteral:
                failFile(__LINE__, operand,
                         core::String("Cannot apply unary operator %1 to a string literal '%2'")
                             .arg(core::String(sign, 1))
                             .arg(operand->text())
                             .toString());
            case TokenKind::BooleanLiteral:
                failFile(__LINE__, operand,
                         core::String("Cannot apply unary operator %1 to a boolean literal '%2'")
                             .arg(core::String(sign, 1))
                             .arg(operand->text())
                             .toString());
            case TokenKind::NullLiteral:
                failFile(__LINE__, operand,
                         core::String("Cannot apply unary operator %1 to a null literal")
                             .arg(core::String(sign, 1))
                             .toString());
            default:
                break;
            }
            if (rule == OperatorRule::UnaryPlus) {
                // +x is x: the operand takes the node's place, the `+` stays as its noise.
                node.popChild();
                current->swapAndKeepAsNoise(operand, true);
                return;
            }
            if (operand->kind == TokenKind::IntegralLiteral) {
                core::Var negated;
                core::String refused;
                if (!negateIntegral(operand->value, negated, refused)) {
                    failFile(__LINE__, operand,
                             core::String("Value '%1' is to big to be cast to type `int64`").arg(refused).toString());
                }
                substituteValue(current, negated, id);
            } else if (operand->kind == TokenKind::FloatingPointLiteral) {
                if (operand->value.type() == core::Var::Real32) {
                    substituteValue(current, core::Var(-core::cast::to<float>(operand->value, false)), id);
                } else {
                    substituteValue(current, core::Var(-core::cast::to<double>(operand->value, false)), id);
                }
            }
            return;
        }
        default:
            return;
        }
    }
}

bool AST_Processor::printCT(const TokenPtr& token) const {
    if (!token) return false;
    if (!isDirective(*token)) {
        // A child's directive work stays inside the child, so this list only changes here: a
        // printed directive leaves it, for the noise.
        for (size_t at = 0; at < token->children.size();) {
            bool printed = false;
            const auto print = [&](const TokenPtr& candidate) { printed = candidate && printCT(candidate); };
            if (!runOnStatement(token, at, print)) continue;
            if (printed) {
                const TokenPtr child = token->removeChild(token->children.begin() + static_cast<std::ptrdiff_t>(at));
                token->appendNoise(child);
            } else {
                ++at;
            }
        }
        return false;
    }

    const TokenList expressions = token->children;
    for (const TokenPtr& child : expressions) {
        if (child) resolveCTConstants(child);
    }
    for (const TokenPtr& child : expressions) {
        if (child) simplifyConstantExpressions(child);
    }
    if (token->children.size() != 1 || !token->children.front()) {
        report(5, kPrint, __LINE__, token, core::String("Expression cannot be resolved at compile-time"));
        throw CompilerError();
    }
    const TokenPtr message = token->children.front();
    if (message->kind != TokenKind::StringLiteral) {
        report(5, kPrint, __LINE__, message, core::String("Compile-time constant is not of string type"));
        throw CompilerError();
    }

    // Level and text per directive.
    struct Directive {
        uint32_t keyword;
        uint32_t level;
        const char* text;
    };
    static constexpr Directive kDirectives[] = {
        {KeywordId::HashError, 5, "Custom script error: \"%1\""},
        {KeywordId::HashWarning, 4, "Custom script warning: \"%1\""},
        {KeywordId::HashInfo, 3, "Custom script info: \"%1\""},
    };
    for (const Directive& directive : kDirectives) {
        if (token->id != directive.keyword) continue;
        report(directive.level, kPrint, __LINE__, token,
               core::String(directive.text).arg(message->valueText()).toString());
    }
    return true;
}

bool AST_Processor::printCTMessages(const TokenPtr& root) const {
    if (root && isDirective(*root)) return true;
    return printCT(root);
}

}  // namespace compiler
