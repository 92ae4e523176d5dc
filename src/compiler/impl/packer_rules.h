// The building blocks that the three token-packer grammars share: rules that match one token by
// kind or by operator or keyword id, the wrappers that hand a packer action the first token of
// what a rule matched, the small rules that attach tokens to the tree (roles, identifiers,
// literals, separators), the unary operator that re-types "+" and "-", the pair of rules that
// passes over an expression packed before, and the guard that bounds the grammar's recursion.
// Included only by grammar sources.
//
// Actions: a packer grammar runs with tao::pegtl::nothing as its action class; actions are
// attached by wrapper rules, which call their packer method only when actions are enabled (not
// inside a look-ahead):
//   apply_token<Rule, &TokenPacker::m, args...>  Rule, then m(first token of the match, args...)
//   apply_here<&TokenPacker::m, args...>         consumes nothing: m(token at the current place,
//                                                args...)
//   apply_state<&TokenPacker::m, args...>        consumes nothing: m(args...)
// A method that needs a token raises "Unexpected end of file" when its range begins at the end
// of the input. Role names are the constexpr texts of namespace compiler::role_names.
#pragma once

#include <cstdint>

#include <tao/pegtl/apply_mode.hpp>
#include <tao/pegtl/parse_error.hpp>
#include <tao/pegtl/rewind_mode.hpp>
#include <tao/pegtl/rules.hpp>

#include "compiler/impl/error_control.h"
#include "compiler/packer_input.h"
#include "compiler/token.h"
#include "compiler/token_packer.h"

namespace compiler {

// Role names, as non-type template arguments of the action wrappers.
namespace role_names {
inline constexpr char colon[] = "colon";
inline constexpr char comma[] = "comma";
inline constexpr char right_brace[] = "right-brace";
inline constexpr char right_bracket[] = "right-bracket";
inline constexpr char right_paren[] = "right-paren";
inline constexpr char first_separator[] = "first-separator";
inline constexpr char second_separator[] = "second-separator";
}  // namespace role_names

// --- action wrappers ---

template <typename Rule, auto Method, auto... Args>
struct apply_token {
    using rule_t = apply_token;
    using subs_t = tao::pegtl::type_list<Rule>;

    template <tao::pegtl::apply_mode A, tao::pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        auto m = in.template mark<tao::pegtl::rewind_mode::required>();
        const TokenListInput::iterator_t begin = m.iterator();
        if (!Control<Rule>::template match<A, tao::pegtl::rewind_mode::active, Action, Control>(in, packer, states...)) {
            return m(false);
        }
        if constexpr (A == tao::pegtl::apply_mode::action) {
            (packer.*Method)(TokenPacker::matchedToken(begin, in), Args...);
        }
        return m(true);
    }
};

template <auto Method, auto... Args>
struct apply_here {
    using rule_t = apply_here;
    using subs_t = tao::pegtl::empty_list;

    template <tao::pegtl::apply_mode A, tao::pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... /*states*/) {
        if constexpr (A == tao::pegtl::apply_mode::action) {
            (packer.*Method)(TokenPacker::matchedToken(in.iterator(), in), Args...);
        }
        return true;
    }
};

template <auto Method, auto... Args>
struct apply_state {
    using rule_t = apply_state;
    using subs_t = tao::pegtl::empty_list;

    template <tao::pegtl::apply_mode A, tao::pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& /*in*/, TokenPacker& packer, States&&... /*states*/) {
        if constexpr (A == tao::pegtl::apply_mode::action) {
            (packer.*Method)(Args...);
        }
        return true;
    }
};

// --- the nesting guard ---
// Matches Rule one nesting level deeper. Deeply nested source (thousands of brackets or nested
// blocks) would exhaust the stack long before the finished tree reaches the AST processor's
// depth check, so passing kMaxNestingDepth levels is a grammar error right here.
template <typename Rule>
struct nesting_guard {
    using rule_t = nesting_guard;
    using subs_t = tao::pegtl::type_list<Rule>;

    template <tao::pegtl::apply_mode A, tao::pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (!packer.enterNesting()) {
            // Too deep to go on, also for a packer that recovers from other errors.
            packer.nestingExceeded = true;
            Control<nesting_guard>::raise(static_cast<const TokenListInput&>(in), packer);
        }
        struct Leave {
            TokenPacker& packer;
            ~Leave() { packer.leaveNesting(); }
        } leave{packer};
        return Control<Rule>::template match<A, M, Action, Control>(in, packer, states...);
    }
};

template <typename Rule>
struct RuleText<nesting_guard<Rule>> {
    static constexpr GrammarText value = GrammarText::TooManyNestedExpressions;
};

// --- single-token rules ---

// One token for which Test::test(token) holds.
template <typename Test>
struct token_if {
    using rule_t = token_if;
    using subs_t = tao::pegtl::empty_list;

    [[nodiscard]] static bool match(TokenListInput& in) {
        const TokenPtr& token = in.current();
        if (!token || !Test::test(*token)) return false;
        in.bump();
        return true;
    }
};

namespace token_tests {
template <uint32_t Kind>
struct kind_is {
    static bool test(const Token& token) { return token.kind == Kind; }
};
template <uint32_t First, uint32_t Last>
struct kind_in {
    static bool test(const Token& token) { return token.kind >= First && token.kind <= Last; }
};
template <uint32_t Id>
struct operator_is {
    static bool test(const Token& token) { return token.kind == TokenKind::Operator && token.id == Id; }
};
template <uint32_t Id>
struct keyword_is {
    static bool test(const Token& token) { return token.kind == TokenKind::Keyword && token.id == Id; }
};
template <uint64_t Arity>
struct expression_operator_of_arity {
    static bool test(const Token& token) {
        return token.kind == TokenKind::Operator && token.operatorArity() == Arity && token.isExpressionOperator();
    }
};
}  // namespace token_tests

template <uint32_t Kind>
struct token_kind : token_if<token_tests::kind_is<Kind>> {};
template <uint32_t Id>
struct token_operator : token_if<token_tests::operator_is<Id>> {};
template <uint32_t Id>
struct token_keyword : token_if<token_tests::keyword_is<Id>> {};

struct token_nl : token_kind<TokenKind::NewLine> {};
struct token_identifier : token_kind<TokenKind::Identifier> {};
struct token_string : token_kind<TokenKind::StringLiteral> {};
struct token_literal : token_if<token_tests::kind_in<TokenKind::IntegralLiteral, TokenKind::CompileTimeConstant>> {};

struct operator_comma : token_operator<OperatorId::Comma> {};
struct operator_double_colon : token_operator<OperatorId::ScopeResolution> {};
struct operator_question : token_operator<OperatorId::Question> {};
struct operator_colon : token_operator<OperatorId::Colon> {};
struct operator_dot : token_operator<OperatorId::Dot> {};
struct operator_plus : token_operator<OperatorId::Plus> {};
struct operator_minus : token_operator<OperatorId::Minus> {};
struct operator_left_paren : token_operator<OperatorId::LeftParen> {};
struct operator_right_paren : token_operator<OperatorId::RightParen> {};
struct operator_left_bracket : token_operator<OperatorId::LeftBracket> {};
struct operator_right_bracket : token_operator<OperatorId::RightBracket> {};
struct operator_left_brace : token_operator<OperatorId::LeftBrace> {};
struct operator_right_brace : token_operator<OperatorId::RightBrace> {};
struct operator_unary : token_if<token_tests::expression_operator_of_arity<1>> {};
struct operator_binary : token_if<token_tests::expression_operator_of_arity<2>> {};

// --- role rules: Rule's token is stored on the current parent ---

template <typename Rule = operator_colon>
struct role_colon : apply_token<Rule, &TokenPacker::setRole, role_names::colon> {};
template <typename Rule = operator_right_brace>
struct role_right_brace : apply_token<Rule, &TokenPacker::setRole, role_names::right_brace> {};
template <typename Rule = operator_right_bracket>
struct role_right_bracket : apply_token<Rule, &TokenPacker::setRole, role_names::right_bracket> {};
template <typename Rule = operator_right_paren>
struct role_right_paren : apply_token<Rule, &TokenPacker::setRole, role_names::right_paren> {};
// Every comma of one parent joins the noise of its one "comma" role token.
template <typename Rule = operator_comma>
struct role_comma : apply_token<Rule, &TokenPacker::addRoleNoise, role_names::comma> {};
template <typename Rule>
struct role_first_separator : apply_token<Rule, &TokenPacker::setRole, role_names::first_separator> {};
template <typename Rule>
struct role_second_separator : apply_token<Rule, &TokenPacker::setRole, role_names::second_separator> {};

// --- small composite rules ---

struct separator_comma : role_comma<operator_comma> {};
struct identifier : apply_token<token_identifier, &TokenPacker::appendVariable> {};
struct literal : apply_token<token_literal, &TokenPacker::appendChild> {};
struct scope_operator : apply_token<operator_double_colon, &TokenPacker::openMember> {};

// The "+" and "-" before an operand are the unary operators: matched, they are re-typed.
struct unary_minus : apply_token<operator_minus, &TokenPacker::retypeOperator, uint32_t(OperatorId::UnaryMinus)> {};
struct unary_plus : apply_token<operator_plus, &TokenPacker::retypeOperator, uint32_t(OperatorId::UnaryPlus)> {};
struct unary_operator : tao::pegtl::sor<operator_unary, unary_minus, unary_plus> {};

// True, consuming nothing, when the token at the current place begins a construct that was
// packed before and whose tree still exists.
struct packed_expression_ahead {
    using rule_t = packed_expression_ahead;
    using subs_t = tao::pegtl::empty_list;

    [[nodiscard]] static bool match(TokenListInput& in) {
        const TokenPtr& token = in.current();
        return token && token->construct.hasNode();
    }
};

// Passes over a construct packed before: from its first token up to (not including) the token
// after it, when its tree is a readable value.
struct skip_packed_expression {
    using rule_t = skip_packed_expression;
    using subs_t = tao::pegtl::empty_list;

    [[nodiscard]] static bool match(TokenListInput& in) {
        const TokenPtr& token = in.current();
        if (!token) return false;
        const TokenPtr node = token->construct.node();
        if (!node || !node->isReadable()) return false;
        const TokenPtr end = token->construct.end();
        while (!in.empty() && in.current() != end) in.bump();
        return true;
    }
};

}  // namespace compiler
