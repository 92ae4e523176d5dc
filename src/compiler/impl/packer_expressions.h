// The expression grammar of the token-packer passes, and the rules through which the statement
// grammar asks for values and type names. Included only by grammar sources.
//
// The expression rules exist in two strictness modes that share their names and structure:
//   compiler::Meticulous  the conditions of `#if` and `#elseif`: a syntax error stops the pass;
//   compiler::Permissive  expressions inside statements: a token missing where the line or the
//                         statement ends (nl or ";") is presumed, reported and replaced by a
//                         placeholder, so that an unfinished line still gives a complete tree.
// The rules build the expression tree in the packer's current parent through the packer's
// actions as they match: an operand is appended, an operator adopts the operand before it and
// opens, a bracket opens, and the closing actions end the node. Every rule either fails without
// consuming anything or matches (or raises): an action, once applied, is never taken back.
//
// Statements never parse an expression twice: `expression_lookahead` packs the expression at the
// current token once and links that first token to the tree's root and to the token after it;
// the sorted value rules (readable, writable, call, name, list) then look at the root and pass
// over the expression's tokens by position.
#pragma once

#include <cstdint>

#include <tao/pegtl/rules.hpp>

#include "compiler/impl/error_control.h"
#include "compiler/grammar_texts.h"
#include "compiler/packer_input.h"
#include "compiler/impl/packer_rules.h"
#include "compiler/token.h"
#include "compiler/token_packer.h"

namespace compiler {

// The strictness modes of the expression rules.
struct Meticulous {};
struct Permissive {};

namespace expressions_subpass {

namespace pegtl = tao::pegtl;
using pegtl::at;
using pegtl::must;
using pegtl::not_at;
using pegtl::opt;
using pegtl::raise;
using pegtl::seq;
using pegtl::sor;
using pegtl::star;

// --- building blocks of this grammar ---

// Matches Rule and always returns to where it began; actions applied by Rule stay applied.
template <typename Rule>
struct rewinding {
    using rule_t = rewinding;
    using subs_t = pegtl::type_list<Rule>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        auto m = in.template mark<pegtl::rewind_mode::required>();
        const bool matched =
            Control<Rule>::template match<A, pegtl::rewind_mode::active, Action, Control>(in, packer, states...);
        (void)m(false);
        return matched;
    }
};

struct operator_semicolon_token : token_operator<OperatorId::Semicolon> {};
// The line or the statement ends here: where the recovering rules presume what is missing.
struct line_end_ahead : at<sor<token_nl, operator_semicolon_token>> {};

namespace start_tests {
// A token at which an operand begins (apart from "::", which needs the token after it).
struct operand_token {
    static bool test(const Token& token) {
        if (token.kind <= TokenKind::CompileTimeConstant || token.kind == TokenKind::Identifier) return true;
        if (token.kind != TokenKind::Operator) return false;
        switch (token.id) {
        case OperatorId::Not:
        case OperatorId::BitNot:
        case OperatorId::UnaryPlus:
        case OperatorId::UnaryMinus:
        case OperatorId::Plus:
        case OperatorId::Minus:
        case OperatorId::Dot:
        case OperatorId::LeftParen:
        case OperatorId::LeftBracket:
        case OperatorId::LeftBrace:
            return true;
        default:
            return false;
        }
    }
};
}  // namespace start_tests

// Whether an operand of the recovering mode begins here: exactly the tokens at which `operand`
// does not fail (it then matches or raises). A comma of a list is taken only when this holds
// after it, so a comma that the recovering rules give back has not been filed yet.
struct operand_ahead : at<sor<token_if<start_tests::operand_token>, seq<operator_double_colon, token_identifier>,
                              token_nl, operator_semicolon_token>> {};

// A comma that an element follows: the comma joins the parent's "comma" role.
struct separator_before_element : seq<at<operator_comma, operand_ahead>, separator_comma> {};

// Placeholders of the recovering rules; each matches nothing and reports what it presumed.
struct presumed_identifier_here : apply_here<&TokenPacker::presumedIdentifier, true> {};
struct presumed_expression_here : apply_here<&TokenPacker::presumedExpression> {};

struct binary_expression_end : apply_state<&TokenPacker::binaryExpression> {};
struct close_parent : apply_state<&TokenPacker::closeParent> {};

// --- the rules of both modes ---

template <typename Mode>
struct operand;
template <typename Mode>
struct expression;

// The operand after a unary operator, which the operator holds as its only child.
template <typename Mode>
struct unary_expression : seq<apply_token<unary_operator, &TokenPacker::openParent>, operand<Mode>, close_parent> {};

// The right operand of a binary operator; `binaryExpression` then restores precedence.
template <typename Mode>
struct binary_operand : operand<Mode> {};
template <typename Mode>
struct binary_tail
    : seq<apply_token<operator_binary, &TokenPacker::openInfix>, must<binary_operand<Mode>>, binary_expression_end> {};

// The ":" of a conditional expression (one rule for both modes).
struct ternary_colon : role_colon<operator_colon> {};

template <typename Mode>
struct ternary_else;
template <>
struct ternary_else<Meticulous> : seq<must<ternary_colon>, must<expression<Meticulous>>> {};
template <>
struct ternary_else<Permissive>
    : sor<seq<line_end_ahead, apply_here<&TokenPacker::presumedOperatorColon>, presumed_identifier_here>,
          seq<must<ternary_colon>, must<expression<Permissive>>>> {};

template <typename Mode>
struct ternary_tail_body;
template <>
struct ternary_tail_body<Meticulous> : seq<apply_token<operator_question, &TokenPacker::openInfix>,
                                           must<expression<Meticulous>>, ternary_else<Meticulous>, close_parent> {};
template <>
struct ternary_tail_body<Permissive> : seq<apply_token<operator_question, &TokenPacker::openInfix>,
                                           must<expression<Permissive>>, must<ternary_else<Permissive>>, close_parent> {};
// A conditional's branches nest without passing through an operand first, so they count too.
template <typename Mode>
struct ternary_tail : seq<at<operator_question>, nesting_guard<ternary_tail_body<Mode>>> {};

template <typename Mode>
struct expression : seq<operand<Mode>, star<binary_tail<Mode>>, opt<ternary_tail<Mode>>> {};

// --- lists of expressions: arguments and indexes ---

template <typename Mode>
struct expression_list;
template <>
struct expression_list<Meticulous>
    : seq<expression<Meticulous>, star<separator_comma, must<expression<Meticulous>>>> {};
// A comma that no expression follows is given back, then an expression is presumed after it.
template <>
struct expression_list<Permissive>
    : seq<expression<Permissive>, star<separator_before_element, expression<Permissive>>,
          opt<separator_comma, presumed_expression_here>> {};

// The ")" of an argument list (one rule for both modes).
struct arguments_close : apply_token<operator_right_paren, &TokenPacker::closeArguments> {};
template <typename Mode>
struct call_arguments_content : sor<arguments_close, seq<expression_list<Mode>, must<arguments_close>>> {};

template <typename Mode>
struct required_call
    : seq<apply_token<operator_left_paren, &TokenPacker::openCall>, must<call_arguments_content<Mode>>> {};
template <typename Mode>
struct method_call : seq<required_call<Mode>, binary_expression_end> {};

// The "]" of an index (one rule for both modes).
struct index_close : apply_token<operator_right_bracket, &TokenPacker::closeIndex, true> {};
template <typename Mode>
struct index_content : sor<index_close, seq<expression_list<Mode>, must<index_close>>> {};
template <typename Mode>
struct index_suffixes : star<apply_token<operator_left_bracket, &TokenPacker::openInfix>, must<index_content<Mode>>> {};

// --- constant references ---

template <typename Mode>
struct global_constant;
template <>
struct global_constant<Meticulous>
    : seq<apply_token<identifier, &TokenPacker::setHighlightKind, HighlightKind::UserDefinedConstant>,
          binary_expression_end> {};
template <>
struct global_constant<Permissive>
    : seq<sor<apply_token<identifier, &TokenPacker::setHighlightKind, HighlightKind::UserDefinedConstant>,
              presumed_identifier_here>,
          binary_expression_end> {};

template <typename Mode>
struct class_constant;
template <>
struct class_constant<Meticulous> : seq<identifier, apply_token<operator_double_colon, &TokenPacker::openMember>,
                                        global_constant<Meticulous>> {};
template <>
struct class_constant<Permissive> : seq<apply_token<token_identifier, &TokenPacker::appendVariable>,
                                        apply_token<operator_double_colon, &TokenPacker::openMember>,
                                        global_constant<Permissive>> {};

// --- groups, lists and maps ---

struct group_close : role_right_paren<operator_right_paren> {};
struct parens_close : role_right_paren<operator_right_paren> {};

template <typename Mode>
struct group_content;
template <>
struct group_content<Meticulous> : seq<expression<Meticulous>, must<group_close>, close_parent> {};
template <>
struct group_content<Permissive>
    : seq<expression<Permissive>,
          sor<seq<line_end_ahead, apply_here<&TokenPacker::presumedParensClose>>, must<parens_close>>,
          close_parent> {};

// The "]" of a list literal (one rule for both modes).
struct list_close : role_right_bracket<operator_right_bracket> {};
struct presumed_list_close : seq<line_end_ahead, apply_here<&TokenPacker::presumedEmptyList, true>> {};

template <typename Mode>
struct list_content;
template <>
struct list_content<Meticulous>
    : seq<sor<list_close, seq<expression<Meticulous>, star<separator_comma, must<expression<Meticulous>>>,
                              must<list_close>>>,
          close_parent> {};
struct list_elements : seq<expression<Permissive>, star<separator_before_element, expression<Permissive>>,
                           opt<separator_comma, presumed_expression_here>,
                           sor<list_close, presumed_list_close, raise<list_close>>> {};
template <>
struct list_content<Permissive> : seq<sor<list_close, presumed_list_close, list_elements>, close_parent> {};

// The "}" of a map literal (one rule for both modes).
struct map_close : role_right_brace<operator_right_brace> {};
struct presumed_map_close : seq<line_end_ahead, apply_here<&TokenPacker::presumedEmptyMap>> {};

template <typename Mode>
struct key_value_pair;
template <>
struct key_value_pair<Meticulous> : seq<expression<Meticulous>, apply_token<operator_colon, &TokenPacker::openInfix>,
                                        expression<Meticulous>> {};
// Without its ":" or its value, a pair gets them presumed.
struct key_value_tail
    : sor<seq<apply_token<operator_colon, &TokenPacker::openInfix>,
              sor<seq<operand<Permissive>, star<binary_tail<Permissive>>, opt<ternary_tail<Permissive>>>,
                  presumed_expression_here>>,
          seq<apply_here<&TokenPacker::presumedKeyValueSeparator>, presumed_expression_here>> {};
template <>
struct key_value_pair<Permissive> : seq<expression<Permissive>, key_value_tail, binary_expression_end> {};

template <typename Mode>
struct key_value_list
    : seq<key_value_pair<Mode>, binary_expression_end,
          star<separator_comma, must<key_value_pair<Mode>>, binary_expression_end>> {};
struct map_literal : seq<apply_token<operator_left_brace, &TokenPacker::openParent>,
                         sor<map_close, seq<must<key_value_list<Meticulous>>, must<map_close>>>, close_parent> {};

struct map_elements
    : seq<key_value_pair<Permissive>, star<separator_before_element, key_value_pair<Permissive>>,
          opt<separator_comma, apply_here<&TokenPacker::presumedKeyValuePair, true>>,
          sor<map_close, presumed_map_close, raise<map_close>>> {};
struct map_content : seq<sor<map_close, presumed_map_close, map_elements>, close_parent> {};

// --- values: names, members and calls ---

// A name after "::" that a call must follow. The strict mode names the missing argument list
// ("Arguments expected"); the recovering mode presumes the name and the arguments.
template <typename Mode>
struct qualified_method;
template <>
struct qualified_method<Meticulous> : seq<identifier, binary_expression_end, must<method_call<Meticulous>>> {};
template <>
struct qualified_method<Permissive>
    : seq<sor<identifier, presumed_identifier_here>, binary_expression_end,
          sor<method_call<Permissive>, apply_here<&TokenPacker::presumedArgs, true>>> {};

// ".::name(...)": ends the "::" node and the "." node, then the call.
template <typename Mode>
struct anonymous_call;
template <>
struct anonymous_call<Meticulous>
    : seq<identifier, binary_expression_end, binary_expression_end, must<method_call<Meticulous>>> {};
template <>
struct anonymous_call<Permissive>
    : seq<identifier, binary_expression_end, binary_expression_end, method_call<Permissive>> {};

// What may follow a name: "::" and a method called on it, or an optional call.
template <typename Mode>
struct optional_call;
template <>
struct optional_call<Meticulous>
    : opt<apply_token<operator_left_paren, &TokenPacker::openCall>, must<call_arguments_content<Meticulous>>,
          binary_expression_end> {};
template <>
struct optional_call<Permissive> : opt<method_call<Permissive>> {};
template <typename Mode>
struct name_tail : sor<seq<scope_operator, must<qualified_method<Mode>>>, optional_call<Mode>> {};

struct member_identifier : apply_token<identifier, &TokenPacker::setHighlightKind, HighlightKind::MemberVariable> {};
// The member after ".", which ends the "." node.
template <typename Mode>
struct member_access;
template <>
struct member_access<Meticulous> : seq<member_identifier, binary_expression_end, name_tail<Meticulous>> {};
template <>
struct member_access<Permissive>
    : seq<sor<member_identifier, presumed_identifier_here>, binary_expression_end, name_tail<Permissive>> {};

struct leading_dot : apply_token<operator_dot, &TokenPacker::openInfixWithEmptyLeft> {};
template <typename Mode>
struct dot_member
    : sor<seq<apply_token<operator_double_colon, &TokenPacker::openInfixWithEmptyLeft>, must<anonymous_call<Mode>>>,
          member_access<Mode>> {};

// A map literal: the strict rule matches its own "{"; the recovering one presumes a missing "}".
template <typename Mode>
struct map_value;
template <>
struct map_value<Meticulous> : map_literal {};
template <>
struct map_value<Permissive>
    : seq<apply_token<operator_left_brace, &TokenPacker::openParent>, must<map_content>> {};

// The start of a value: a global or class constant reference, a name, a map, a list or a string.
template <typename Mode>
struct value_head
    : sor<seq<at<operator_double_colon, token_identifier>,
              apply_token<operator_double_colon, &TokenPacker::openInfixWithEmptyLeft>, must<global_constant<Mode>>>,
          seq<at<token_identifier, operator_double_colon, token_identifier, not_at<operator_left_paren>>,
              must<class_constant<Mode>>>,
          identifier, map_value<Mode>,
          seq<apply_token<operator_left_bracket, &TokenPacker::openParent>, must<list_content<Mode>>>,
          apply_token<token_string, &TokenPacker::appendChild>> {};

template <typename Mode>
struct postfix_head
    : sor<seq<leading_dot, must<dot_member<Mode>>>, seq<value_head<Mode>, name_tail<Mode>>,
          seq<apply_token<operator_left_paren, &TokenPacker::openParent>, must<group_content<Mode>>>> {};

template <typename Mode>
struct postfix_value
    : seq<postfix_head<Mode>, index_suffixes<Mode>,
          star<apply_token<operator_dot, &TokenPacker::openInfix>, must<member_access<Mode>>, index_suffixes<Mode>>> {};

// --- operands and packed expressions ---

struct unary_ahead : at<sor<operator_unary, operator_minus, operator_plus>> {};
struct presumed_value : seq<line_end_ahead, presumed_identifier_here> {};

template <typename Mode>
struct operand_body;
template <>
struct operand_body<Meticulous>
    : sor<seq<unary_ahead, must<unary_expression<Meticulous>>>, literal, postfix_value<Meticulous>> {};
template <>
struct operand_body<Permissive>
    : sor<seq<unary_ahead, must<unary_expression<Permissive>>>, literal, postfix_value<Permissive>, presumed_value> {};

// Every way into a nested expression (unary operators, groups, lists, maps, calls, indexes,
// conditional branches) passes here, so the guard bounds the grammar's recursion.
template <typename Mode>
struct operand : nesting_guard<operand_body<Mode>> {};

// An expression whose first token keeps links to the tree's root and to the token after it.
template <typename Mode>
struct packed_expression_body
    : seq<apply_here<&TokenPacker::setConstructStart>, operand<Mode>, star<binary_tail<Mode>>,
          opt<ternary_tail<Mode>>, apply_here<&TokenPacker::linkConstructEnd>> {};

// Pass 1 packs a condition and then passes over it by position, so the strict instance returns
// to the condition's first token also when it matches. The recovering instance stays after the
// expression; `expression_lookahead` returns.
template <typename Mode>
struct packed_expression;
template <>
struct packed_expression<Meticulous> : rewinding<packed_expression_body<Meticulous>> {};
template <>
struct packed_expression<Permissive> : packed_expression_body<Permissive> {};

}  // namespace expressions_subpass

namespace rt_statements {

namespace pegtl = tao::pegtl;

// --- sorted values ---

// Packs the expression at the current token unless it was packed before; returns to its first
// token either way.
struct expression_lookahead
    : expressions_subpass::rewinding<
          pegtl::sor<packed_expression_ahead, expressions_subpass::packed_expression<Permissive>>> {};

namespace sort_tests {
struct call {
    static bool test(const Token& root) { return root.isCall(); }
};
struct list {
    static bool test(const Token& root) { return root.isLeftBracket(); }
};
struct writable {
    static bool test(const Token& root) { return root.isWritable(); }
};
struct name {
    static bool test(const Token& root) { return root.isName(); }
};
}  // namespace sort_tests

// Passes over a packed expression whose root is of the sort that Test accepts.
template <typename Test>
struct skip_packed_sort {
    using rule_t = skip_packed_sort;
    using subs_t = pegtl::empty_list;

    [[nodiscard]] static bool match(TokenListInput& in) {
        const TokenPtr& token = in.current();
        if (!token) return false;
        const TokenPtr root = token->construct.node();
        if (!root || !Test::test(*root)) return false;
        const TokenPtr end = token->construct.end();
        while (!in.empty() && in.current() != end) in.bump();
        return true;
    }
};
struct skip_packed_call : skip_packed_sort<sort_tests::call> {};
struct skip_packed_list : skip_packed_sort<sort_tests::list> {};
struct skip_packed_writable : skip_packed_sort<sort_tests::writable> {};
struct skip_packed_name : skip_packed_sort<sort_tests::name> {};

struct presumed_identifier : expressions_subpass::presumed_identifier_here {};
struct presumed_expression : expressions_subpass::presumed_expression_here {};
struct presumed_assignment : apply_here<&TokenPacker::presumedAssignment> {};
struct presumed_subtype_close : apply_here<&TokenPacker::presumedSubtypeClose> {};
// At the end of the line or statement, an identifier stands in for the missing value.
struct presumed_value : expressions_subpass::presumed_value {};

struct readable_value : pegtl::sor<pegtl::seq<expression_lookahead, skip_packed_expression>, presumed_value> {};
struct writable_value : pegtl::sor<pegtl::seq<expression_lookahead, skip_packed_writable>, presumed_value> {};
// At the end of the line the expression look-ahead would presume an identifier, which is no
// list; the placeholder is presumed once, here, instead of a second one after the first.
struct list_value : pegtl::sor<presumed_value, pegtl::seq<expression_lookahead, skip_packed_list>> {};

// A name without arguments becomes a call ("Arguments presumed" at the name's first token).
struct call_without_arguments
    : apply_token<pegtl::seq<expression_lookahead, skip_packed_name>, &TokenPacker::presumedArgs, true> {};
struct presumed_call_here
    : pegtl::seq<expressions_subpass::line_end_ahead, apply_here<&TokenPacker::presumedCall>> {};
struct presumed_call : pegtl::sor<presumed_call_here, call_without_arguments> {};
// A call, a name that becomes one, or at the end of the line a presumed call. The line end is
// looked at first: the expression look-ahead would presume an identifier there (no call), and
// the call would then be presumed beside it, two placeholders and two warnings for one gap.
struct call_value;
struct call_value : pegtl::sor<presumed_call_here, pegtl::seq<expression_lookahead, skip_packed_call>,
                               call_without_arguments, pegtl::raise<call_value>> {};

// --- names and types in declarations ---

struct name_or_presumed : pegtl::sor<apply_token<token_identifier, &TokenPacker::appendChild>, presumed_value> {};
// A class name is highlighted as an entity name; a presumed one has nothing to highlight.
struct class_name
    : pegtl::sor<apply_token<apply_token<token_identifier, &TokenPacker::appendChild>, &TokenPacker::setHighlightKind,
                             HighlightKind::EntityName>,
                 presumed_value> {};

struct type_name : apply_token<apply_token<token_identifier, &TokenPacker::appendChild>,
                               &TokenPacker::setHighlightKind, HighlightKind::EntityName> {};

// "[" after a type: the bracket adopts the type and becomes an "index" node holding the type and
// its element type ("list[int]"); a missing "]" is presumed.
struct subtype;
struct subtype_close : apply_token<operator_right_bracket, &TokenPacker::closeIndex, false> {};
struct subtype_body
    : pegtl::seq<apply_token<operator_left_bracket, &TokenPacker::openInfix>,
                 pegtl::sor<pegtl::seq<type_name, pegtl::opt<subtype>, pegtl::sor<subtype_close, presumed_subtype_close>>,
                            presumed_subtype_close>> {};
struct subtype : nesting_guard<subtype_body> {};

struct type : pegtl::seq<type_name, pegtl::opt<subtype>> {};
struct type_or_presumed : pegtl::sor<pegtl::seq<pegtl::at<token_identifier>, type>, presumed_identifier> {};

// The type of a declaration; a local token adopts it and becomes the current parent.
struct declared_type : apply_token<pegtl::sor<pegtl::seq<type_name, pegtl::opt<subtype>>, presumed_identifier>,
                                   &TokenPacker::openLocal> {};

// "[]" after a declared name: the deprecated array, rewritten as a typed map.
struct arrays_are_deprecated : pegtl::seq<apply_token<operator_left_bracket, &TokenPacker::appendNoise>,
                                          apply_token<operator_right_bracket, &TokenPacker::appendNoise>> {};
struct array_suffixes
    : pegtl::star<pegtl::at<operator_left_bracket, operator_right_bracket>,
                  apply_token<pegtl::must<arrays_are_deprecated>, &TokenPacker::arraysAreDeprecated>> {};

// Looks whether a type begins here: a name, optionally with a bracketed element type.
struct type_shape;
struct type_shape_body
    : pegtl::seq<token_identifier,
                 pegtl::opt<operator_left_bracket, pegtl::opt<type_shape>, pegtl::opt<operator_right_bracket>>> {};
struct type_shape : nesting_guard<type_shape_body> {};

}  // namespace rt_statements

// --- the texts of the required rules ---

KESTRO_MODE_RULE_TEXT(expressions_subpass::unary_expression, InvalidUnary);
KESTRO_MODE_RULE_TEXT(expressions_subpass::binary_operand, InvalidBinary);
KESTRO_MODE_RULE_TEXT(expressions_subpass::expression, ExpressionExpected);
KESTRO_RULE_TEXT(expressions_subpass::ternary_colon, TernaryColonExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::ternary_else, InvalidTernary);
KESTRO_MODE_RULE_TEXT(expressions_subpass::group_content, InvalidGroup);
KESTRO_RULE_TEXT(expressions_subpass::group_close, RightParenExpected);
KESTRO_RULE_TEXT(expressions_subpass::parens_close, CannotMatchParensClose);
KESTRO_MODE_RULE_TEXT(expressions_subpass::call_arguments_content, InvalidMethodArguments);
KESTRO_RULE_TEXT(expressions_subpass::arguments_close, RightParenOrCommaExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::method_call, ArgumentsExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::index_content, InvalidIndex);
KESTRO_RULE_TEXT(expressions_subpass::index_close, RightBracketExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::list_content, InvalidList);
KESTRO_RULE_TEXT(expressions_subpass::list_close, RightBracketOrCommaExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::key_value_list, InvalidMap);
KESTRO_RULE_TEXT(expressions_subpass::map_content, InvalidMap);
KESTRO_RULE_TEXT(expressions_subpass::map_close, RightBraceOrCommaExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::key_value_pair, KeyValuePairExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::member_access, IdentifierExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::dot_member, MethodNameExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::anonymous_call, AnonymousCallExpected);
KESTRO_MODE_RULE_TEXT(expressions_subpass::qualified_method, FullyQualifiedMethodNameExpected);
KESTRO_RULE_TEXT(expressions_subpass::global_constant<Meticulous>, CannotMatchGlobalConstantMeticulous);
KESTRO_RULE_TEXT(expressions_subpass::global_constant<Permissive>, CannotMatchGlobalConstantPermissive);
KESTRO_RULE_TEXT(expressions_subpass::class_constant<Meticulous>, CannotMatchClassConstantMeticulous);
KESTRO_RULE_TEXT(expressions_subpass::class_constant<Permissive>, CannotMatchClassConstantPermissive);
KESTRO_RULE_TEXT(rt_statements::readable_value, ReadableValueExpected);
KESTRO_RULE_TEXT(rt_statements::writable_value, WritableValueExpected);
KESTRO_RULE_TEXT(rt_statements::call_value, CallExpected);
KESTRO_RULE_TEXT(rt_statements::arrays_are_deprecated, CannotMatchArraysAreDeprecated);

}  // namespace compiler
