// The statement grammar of packer passes 2 and 3: the file level with its declarations
// (`#include`, `define`, `instance`, `method`, `property`, `constant`, the compile-time messages)
// and the statements that fill bodies (conditionals, loops, `switch`, `scope`, jumps, delayed
// calls, declarations, assignments, tweens and calls). Pass 2 reads a whole file and accepts only
// complete constructs; pass 3 reads the lines parked under an inactive compile-time branch, which
// may hold fragments of constructs, and sets aside a line that fits nothing.
//
// Every rule recovers where it can (the Permissive mode): a missing token is presumed and reported
// by the packer's presumed-token actions; a required rule that fails raises its text. While the
// packer recovers from grammar errors (packer_recovery.h), the blocks' items, heads and `end`s
// report such an error and go on.
#include <tao/pegtl.hpp>

#include "compiler/impl/error_control.h"
#include "compiler/impl/packer_expressions.h"
#include "compiler/impl/packer_recovery.h"
#include "compiler/packer_input.h"
#include "compiler/impl/packer_rules.h"
#include "compiler/packer_passes.h"
#include "compiler/token.h"
#include "compiler/token_packer.h"

namespace compiler {
namespace rt_statements {

namespace pegtl = tao::pegtl;
using pegtl::at;
using pegtl::eof;
using pegtl::if_then_else;
using pegtl::must;
using pegtl::not_at;
using pegtl::opt;
using pegtl::seq;
using pegtl::sor;
using pegtl::star;
using pegtl::success;
using pegtl::until;

// --- actions that read the tree being built ---

// Calls Step::apply(packer) when actions are enabled; consumes nothing.
template <typename Step>
struct apply_tree {
    using rule_t = apply_tree;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& /*in*/, TokenPacker& packer, States&&... /*states*/) {
        if constexpr (A == pegtl::apply_mode::action) Step::apply(packer);
        return true;
    }
};

// The name just appended gets its highlight kind; a presumed one has no text to highlight.
template <uint16_t Kind>
struct highlight_last_step {
    static void apply(TokenPacker& packer) {
        if (packer.current->children.empty()) return;
        const TokenPtr& name = packer.current->children.back();
        if (!name->synthetic) packer.setHighlightKind(name, Kind);
    }
};
template <uint16_t Kind>
struct highlight_last : apply_tree<highlight_last_step<Kind>> {};

// A block context is pushed on a token of the head already in the tree: child `Index` of the
// construct's node (the method name, the class name), or the node itself when it has no such
// child. Misplaced break keywords name this token as their context.
template <void (TokenPacker::*Push)(const TokenPtr&), size_t Index>
struct push_context_step {
    static void apply(TokenPacker& packer) {
        const TokenPtr& node = packer.current;
        auto child = node->children.begin();
        for (size_t i = 0; i < Index && child != node->children.end(); ++i) ++child;
        (packer.*Push)(child != node->children.end() ? *child : node);
    }
};
template <void (TokenPacker::*Push)(const TokenPtr&), size_t Index>
struct push_context : apply_tree<push_context_step<Push, Index>> {};

// Role names of the statement nodes.
inline constexpr char role_operator[] = "operator";
inline constexpr char role_end[] = "end";
inline constexpr char role_tween[] = "tween";
inline constexpr char role_from[] = "from";

struct close_parent : apply_state<&TokenPacker::closeParent> {};
struct open_body : apply_state<&TokenPacker::openBody> {};
struct pop_context : apply_state<&TokenPacker::popContext> {};

// --- single-token rules of the statement grammar ---

struct token_whitespace : token_kind<TokenKind::Whitespace> {};

namespace tests {
struct any {
    static bool test(const Token& /*token*/) { return true; }
};
// An identifier spelled like a contextual keyword: such words stay names except where the
// grammar expects them.
template <uint32_t KeywordId>
struct word_is {
    static bool test(const Token& token) {
        uint32_t id = 0;
        return token.kind == TokenKind::Identifier && Token::lookupContextualKeyword(token.sourceText, id) &&
               id == KeywordId;
    }
};
struct compound_assignment_operator {
    static bool test(const Token& token) { return token.kind == TokenKind::Operator && token.isCompoundAssignment(); }
};
}  // namespace tests

struct any_token : token_if<tests::any> {};

struct keyword_end : token_keyword<KeywordId::End> {};
struct keyword_else : token_keyword<KeywordId::Else> {};
struct keyword_case : token_keyword<KeywordId::Case> {};
struct keyword_if : token_keyword<KeywordId::If> {};
struct keyword_in : token_keyword<KeywordId::In> {};

// Keywords that open their statement's node.
template <uint32_t Id>
struct opening_keyword : apply_token<token_keyword<Id>, &TokenPacker::openParent> {};
struct keyword_define : opening_keyword<KeywordId::Define> {};
struct keyword_instance : opening_keyword<KeywordId::Instance> {};
struct keyword_method : opening_keyword<KeywordId::Method> {};
struct keyword_property : opening_keyword<KeywordId::Property> {};
struct keyword_constant : opening_keyword<KeywordId::Constant> {};
struct keyword_ct_error : opening_keyword<KeywordId::HashError> {};
struct keyword_ct_info : opening_keyword<KeywordId::HashInfo> {};
struct keyword_ct_warning : opening_keyword<KeywordId::HashWarning> {};
struct keyword_elseif : opening_keyword<KeywordId::Elseif> {};
struct keyword_loop : opening_keyword<KeywordId::Loop> {};
struct keyword_switch : opening_keyword<KeywordId::Switch> {};
struct keyword_scope : opening_keyword<KeywordId::Scope> {};
struct keyword_raise : opening_keyword<KeywordId::Raise> {};
// `include_once` is rewritten into `#include` (with its deprecation warning) before it opens.
struct keyword_include
    : apply_token<sor<token_keyword<KeywordId::HashInclude>,
                      apply_token<token_keyword<KeywordId::IncludeOnce>, &TokenPacker::convertToCTInclude>>,
                  &TokenPacker::openParent> {};

struct operator_semicolon : token_operator<OperatorId::Semicolon> {};
struct operator_assign : token_operator<OperatorId::Assign> {};
struct operator_increment : token_operator<OperatorId::Increment> {};
struct operator_decrement : token_operator<OperatorId::Decrement> {};
struct operator_range_token : token_operator<OperatorId::DotDot> {};
struct operator_role : apply_token<operator_assign, &TokenPacker::setRole, role_operator> {};
struct operator_ellipsis : apply_token<token_operator<OperatorId::Ellipsis>, &TokenPacker::appendChild> {};

struct word_abstract : token_if<tests::word_is<KeywordId::Abstract>> {};
struct word_from : token_if<tests::word_is<KeywordId::From>> {};
struct word_getter : token_if<tests::word_is<KeywordId::Getter>> {};
struct word_no : token_if<tests::word_is<KeywordId::No>> {};
struct word_override : token_if<tests::word_is<KeywordId::Override>> {};
struct word_returns : token_if<tests::word_is<KeywordId::Returns>> {};
struct word_setter : token_if<tests::word_is<KeywordId::Setter>> {};
struct word_tween : token_if<tests::word_is<KeywordId::Tween>> {};

// A contextual word where the grammar expects it: it becomes its keyword.
template <typename Word>
struct keyword_word : apply_token<Word, &TokenPacker::convertToKeyword> {};

// Looks ahead with actions applied: an expression packed on the way stays packed (and linked to
// its first token), so the statement form that takes it next does not parse it again.
template <typename... Rules>
struct look : expressions_subpass::rewinding<seq<Rules...>> {};

// Nothing or the end of the line / the statement, looked at.
struct line_end_ahead : at<sor<token_nl, operator_semicolon>> {};

// --- lines and blocks ---

struct new_line : apply_token<token_nl, &TokenPacker::appendNoise> {};
struct required_new_line : must<new_line> {};
// The rest of a statement's line: every token left before the line's nl is noise, reported as
// "Unexpected token"; fails only at the end of the input.
struct statement_end
    : seq<star<not_at<token_nl>, sor<token_whitespace, apply_token<any_token, &TokenPacker::addNoise>>>, new_line> {};

// The items of a block; a line they do not take ends the block, or (while recovering) is set
// aside with Stray, the text the block's `end` would have raised there.
template <typename Item, GrammarText Stray = GrammarText::EndExpected>
struct block_items : star<recovery::item<Item, recovery::block_lines<Stray>>> {};

struct statement;
template <GrammarText Stray = GrammarText::EndExpected>
struct body : seq<open_body, block_items<statement, Stray>, close_parent> {};

struct end_role : apply_token<keyword_end, &TokenPacker::setRole, role_end> {};
// A block still open at the end of the input is reported as such before `end` is required.
struct block_open_at_end : not_at<eof> {};
struct block_end : seq<must<block_open_at_end>, must<end_role>, pop_context> {};
// The end of a line that must end here; while recovering, what stands before it is set aside.
struct required_line_end : recovery::recovering_head<new_line, new_line> {};
// A block's `end` and the end of its line. While recovering, a block whose `end` is missing ends
// where block_end reports it (before the next line, or at the end of the input), with its `end`
// presumed at its last token.
struct presumed_end : recovery::apply_before<&TokenPacker::presumedEnd> {};
struct block_close : sor<seq<at<keyword_end>, block_end, required_line_end>, recovery::presuming<block_end, presumed_end>> {};

// --- declarations ---

struct include_path : apply_token<token_string, &TokenPacker::appendChild> {};
struct include_statement : seq<keyword_include, must<include_path>, must<new_line>, close_parent> {};

struct method_statement;
struct property_statement;
struct constant_statement;
struct instance_statement;

// The body of a class: the block's items. While recovering, a head whose names the line does not
// give yet (they are presumed) and whose block has no `end` of its own is no block to take the
// lines after it: they are the declarations the user is typing it above, and keep their places.
// It ends at once, with its `end` required on the next line. A head whose name alone is missing
// (deleted to be typed again) keeps its members.
template <typename Items>
struct class_body {
    using rule_t = class_body;
    using subs_t = pegtl::type_list<Items>;
    using Body = seq<open_body, block_items<Items>, close_parent>;
    using Empty = seq<open_body, close_parent>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (A == pegtl::apply_mode::action && packer.recovering && incomplete(*packer.current) &&
            !packer.blockHasEnd(*packer.current, in)) {
            return Control<Empty>::template match<A, M, Action, Control>(in, packer, states...);
        }
        return Control<Body>::template match<A, M, Action, Control>(in, packer, states...);
    }

    static bool incomplete(const Token& head) {
        for (const TokenPtr& name : head.children) {
            if (name->missing) return true;
        }
        return false;
    }
};

// `define BASE NAME`: the base class comes first, then the class's own name; a name missing at
// the end of the line is presumed. Break keywords directly in a class body have no context that
// allows them; the class's own name is the context they are reported against.
struct define_body : seq<class_name, class_name, statement_end,
                         push_context<&TokenPacker::pushClosedContext, 1>,
                         class_body<sor<method_statement, property_statement, constant_statement, statement>>,
                         block_close> {};
struct define_statement : seq<keyword_define, must<define_body>, close_parent> {};

struct instance_head : seq<class_name, name_or_presumed, highlight_last<HighlightKind::Variable>, statement_end,
                           push_context<&TokenPacker::pushClosedContext, 0>> {};
struct instance_tail : seq<instance_head, class_body<sor<method_statement, property_statement, statement>>,
                           block_close, close_parent> {};
struct instance_statement : seq<keyword_instance, must<instance_tail>> {};

// --- method heads ---

struct method_name
    : apply_token<apply_token<token_identifier, &TokenPacker::appendChild>, &TokenPacker::setHighlightKind,
                  uint16_t(HighlightKind::FunctionName)> {};
struct argument_name
    : apply_token<apply_token<token_identifier, &TokenPacker::appendChild>, &TokenPacker::setHighlightKind,
                  uint16_t(HighlightKind::Variable)> {};
// An argument whose name is not written (not typed yet) gets an empty one, so that its last child
// is its name as for every other argument, not its type; the code model reports it.
struct presumed_argument_name : apply_here<&TokenPacker::presumedIdentifier, false> {};
struct argument_declaration
    : seq<declared_type, sor<seq<argument_name, array_suffixes>, presumed_argument_name>, close_parent> {};
// The list ends with ")" or, when the line or the statement ends first, with a presumed ")".
struct arguments_close : sor<apply_token<operator_right_paren, &TokenPacker::closeArguments>,
                             seq<line_end_ahead, apply_here<&TokenPacker::presumedArgsClose>>> {};
// Each comma-separated slot is one argument, also an empty one (its type presumed), except the
// variadic marker "...", which closes the list by itself.
struct ellipsis_ahead : at<token_operator<OperatorId::Ellipsis>> {};
struct argument_slot : sor<ellipsis_ahead, argument_declaration> {};
struct argument_list
    : sor<seq<at<token_nl>, arguments_close>,
          seq<argument_slot, star<apply_token<operator_comma, &TokenPacker::setCommaRole>, argument_slot>,
              opt<operator_ellipsis>, arguments_close>> {};
struct method_arguments
    : seq<apply_token<operator_left_paren, &TokenPacker::openParent>,
          sor<apply_token<operator_right_paren, &TokenPacker::closeArguments>, argument_list>> {};
struct method_attribute
    : apply_token<sor<keyword_word<word_abstract>, keyword_word<word_override>>, &TokenPacker::appendChild> {};
struct returns_more_types
    : seq<apply_token<operator_comma, &TokenPacker::openInfix>,
          if_then_else<at<token_identifier>, type, presumed_identifier>,
          star<separator_comma, type_or_presumed>, close_parent> {};
struct returns_clause
    : seq<apply_token<keyword_word<word_returns>, &TokenPacker::openParent>,
          if_then_else<at<token_identifier>, seq<type_name, opt<subtype>>, presumed_identifier>,
          opt<returns_more_types>,
          close_parent> {};
struct method_signature : seq<method_arguments, star<method_attribute>, opt<returns_clause>> {};
// A signature that does not pack is reported at the method's name.
struct method_signature_at_name {
    using rule_t = method_signature_at_name;
    using subs_t = pegtl::type_list<method_signature>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        if (Control<method_signature>::template match<A, M, Action, Control>(in, packer, states...)) return true;
        const TokenPtr name = in.iterator() != in.begin() ? *std::prev(in.iterator()) : TokenPtr();
        throw pegtl::parse_error(ErrorControl<method_signature>::message(), TokenPacker::positionOf(name));
    }
};
struct presumed_argument_list : apply_here<&TokenPacker::presumedArgumentList> {};
// While recovering, a method whose arguments are written without its name (not typed yet, or
// deleted) gets an empty name, so that it keeps its arguments, its body and its `end`.
struct presumed_method_name : apply_here<&TokenPacker::presumedIdentifier, false> {};
struct method_head_name : recovery::presumed_before<method_name, operator_left_paren, presumed_method_name> {};
struct method_head : seq<method_head_name, recovery::recovering_head<method_signature_at_name, presumed_argument_list>,
                         statement_end, push_context<&TokenPacker::pushMethodContext, 0>> {};
struct method_tail : seq<method_head, body<>, block_close> {};
struct method_statement : seq<keyword_method, must<method_tail>, close_parent> {};

// --- constants and properties ---

struct constant_type : type {};
struct constant_name : seq<name_or_presumed, highlight_last<HighlightKind::UserDefinedConstant>> {};
struct constant_tail
    : seq<must<constant_type>, must<constant_name>,
          sor<operator_role, apply_here<&TokenPacker::presumedOperatorAssignment>>, must<readable_value>,
          required_new_line> {};
struct constant_statement : seq<keyword_constant, must<constant_tail>, close_parent> {};

struct accessor_method_name
    : sor<apply_token<apply_token<token_identifier, &TokenPacker::appendChild>, &TokenPacker::setHighlightKind,
                      uint16_t(HighlightKind::FunctionName)>,
          presumed_value> {};
struct accessor_colon : role_colon<operator_colon> {};
struct accessor_target : seq<must<accessor_colon>, must<accessor_method_name>> {};
struct getter_clause
    : seq<apply_token<keyword_word<word_getter>, &TokenPacker::openParent>, accessor_target, close_parent> {};
struct setter_clause
    : seq<apply_token<keyword_word<word_setter>, &TokenPacker::openParent>, accessor_target, close_parent> {};
// `no setter`: the `setter` keyword takes `no` as its child.
struct no_setter_word : apply_token<keyword_word<word_setter>, &TokenPacker::adoptLastChild> {};
struct no_setter : seq<apply_token<keyword_word<word_no>, &TokenPacker::appendChild>, must<no_setter_word>> {};
struct property_end_role : end_role {};
struct accessors_end : seq<must<block_open_at_end>, must<property_end_role>> {};
struct presumed_accessors_end : recovery::apply_before<&TokenPacker::presumedAccessorsEnd> {};
struct property_accessors
    : seq<statement_end, open_body, block_items<seq<sor<no_setter, getter_clause, setter_clause>, statement_end>>,
          close_parent,
          sor<seq<at<keyword_end>, accessors_end, required_line_end>,
              recovery::presuming<accessors_end, presumed_accessors_end>>> {};
struct property_name : seq<name_or_presumed, highlight_last<HighlightKind::MemberVariable>> {};
struct property_tail
    : seq<type_or_presumed, must<property_name>, array_suffixes,
          sor<seq<operator_role, must<readable_value>, required_new_line>, must<property_accessors>>> {};
struct property_statement : seq<keyword_property, must<property_tail>, close_parent> {};

// --- compile-time messages ---

struct ct_value : seq<expression_lookahead, skip_packed_expression> {};
struct ct_message : seq<must<ct_value>, must<new_line>, close_parent> {};
struct ct_error_statement : seq<keyword_ct_error, ct_message> {};
struct ct_info_statement : seq<keyword_ct_info, ct_message> {};
struct ct_warning_statement : seq<keyword_ct_warning, ct_message> {};

// --- values in statements ---

struct more_values_first : readable_value {};
struct more_values
    : seq<apply_token<operator_comma, &TokenPacker::openInfix>, must<more_values_first>,
          star<separator_comma, must<readable_value>>, close_parent> {};

struct pre_writable : seq<expression_lookahead, skip_packed_writable> {};
struct pre_increment : seq<apply_token<operator_increment, &TokenPacker::openParent>, must<pre_writable>> {};
struct pre_decrement : seq<apply_token<operator_decrement, &TokenPacker::openParent>, must<pre_writable>> {};
struct pre_increment_step : apply_token<pre_increment, &TokenPacker::unaryPreOperator> {};
struct pre_decrement_step : apply_token<pre_decrement, &TokenPacker::unaryPreOperator> {};

// --- local declarations ---

struct variable_name
    : apply_token<apply_token<token_identifier, &TokenPacker::appendChild>, &TokenPacker::setHighlightKind,
                  uint16_t(HighlightKind::Variable)> {};
struct variable_name_after_comma : variable_name {};
struct multi_declaration_values : readable_value {};
// What follows the names of a declaration: "=" and its value, or after several names their values.
struct declared_value : seq<operator_role, must<readable_value>> {};
struct declared_values : seq<operator_role, must<multi_declaration_values>, opt<more_values>> {};
// The values as written.
template <typename Values>
struct written_values : opt<Values> {};
// The same in a statement of its own; while recovering, values that do not pack are set aside
// with the rest of their line, and the names stay declared as if no value were written: a
// declaration being typed, whose names the next lines use already.
template <typename Values>
struct recovering_values : opt<at<operator_assign>, recovery::recovering_head<Values, success>> {};
template <template <typename> class Values>
struct multi_declaration_tail
    : seq<must<variable_name_after_comma>, star<separator_comma, must<variable_name>>, close_parent,
          Values<declared_values>> {};
template <template <typename> class Values>
struct multi_declaration
    : seq<apply_token<operator_comma, &TokenPacker::openInfix>, must<multi_declaration_tail<Values>>> {};
template <template <typename> class Values>
struct local_declaration
    : seq<apply_token<seq<type_name, opt<subtype>>, &TokenPacker::openLocal>,
          sor<seq<variable_name, array_suffixes>, presumed_value>,
          if_then_else<at<operator_comma>, multi_declaration<Values>, Values<declared_value>>> {};
template <typename Mode>
struct local : seq<local_declaration<written_values>, close_parent> {};

// A type followed by a name, or by the end of the line, begins a declaration.
struct local_ahead : at<type_shape, sor<token_identifier, token_nl>> {};
template <typename Mode>
struct standalone_local_body : seq<local_declaration<recovering_values>, close_parent, statement_end> {};
template <typename Mode>
struct standalone_local : seq<local_ahead, must<standalone_local_body<Mode>>> {};

// --- assignments and tweens ---

struct assignment_operator : apply_token<operator_assign, &TokenPacker::openInfix> {};
struct post_increment : apply_token<operator_increment, &TokenPacker::adoptLastChild> {};
struct post_decrement : apply_token<operator_decrement, &TokenPacker::adoptLastChild> {};
struct compound_assignment
    : seq<apply_token<token_if<tests::compound_assignment_operator>, &TokenPacker::openInfix>, must<readable_value>,
          close_parent> {};

struct writable_after_comma : writable_value {};
struct writable_more : writable_value {};
struct multi_assignment_tail
    : seq<apply_token<operator_comma, &TokenPacker::openInfix>, must<writable_after_comma>,
          star<separator_comma, must<writable_more>>, close_parent,
          sor<seq<assignment_operator, readable_value, opt<more_values>>, seq<at<token_nl>, presumed_assignment>>> {};
struct multi_assignment : seq<at<operator_comma>, must<multi_assignment_tail>, close_parent> {};

struct presumed_assignment_statement : seq<apply_here<&TokenPacker::presumedAssignment>, close_parent> {};

struct end_tween_word
    : apply_token<keyword_word<word_tween>, &TokenPacker::adoptLastChild> {};
struct end_tween : seq<apply_token<keyword_end, &TokenPacker::appendNoise>, must<end_tween_word>> {};

// A word of a tween is taken only with its value: then it becomes its keyword and a role of the
// `tween` node; without a value it stays on the line, an identifier, and becomes noise there.
template <typename Word, typename Value, const char* Role>
struct tween_word
    : apply_token<apply_token<seq<Word, Value>, &TokenPacker::convertToKeyword>, &TokenPacker::setRole, Role> {};
struct tween_easing : tween_word<word_tween, readable_value, role_tween> {};
struct tween_easing_list : tween_word<word_tween, list_value, role_tween> {};
struct tween_from : opt<tween_word<word_from, readable_value, role_from>> {};
struct tween_in : apply_token<keyword_in, &TokenPacker::openTween> {};
struct tween_clause
    : seq<tween_in, sor<seq<expression_lookahead, skip_packed_expression>, presumed_value, success>, opt<tween_easing>,
          tween_from, close_parent> {};
struct list_tween_clause
    : seq<tween_in, sor<list_value, success>, opt<tween_easing_list>,
          tween_from, close_parent> {};

struct assigned_value : readable_value {};
struct assignment_tail
    : sor<post_increment, post_decrement, multi_assignment,
          seq<assignment_operator, sor<seq<list_value, close_parent, opt<list_tween_clause>>,
                                       seq<must<assigned_value>, close_parent, opt<tween_clause>>>>,
          compound_assignment, end_tween, presumed_assignment_statement> {};
// The assignment forms of loop headers: no tween and no end tween.
struct assignment_statement
    : seq<expression_lookahead, skip_packed_writable,
          sor<post_increment, post_decrement, multi_assignment,
              seq<assignment_operator, must<readable_value>, close_parent>, compound_assignment,
              presumed_assignment_statement>> {};

struct statement_tail : statement_end {};
struct assignment_rest : assignment_tail {};
struct assignment_form
    : seq<expression_lookahead, skip_packed_writable, must<assignment_rest>, must<statement_tail>> {};

// --- calls and delayed calls ---


template <typename Mode>
struct incomplete_delayed_call_body
    : seq<call_without_arguments, apply_token<keyword_in, &TokenPacker::openInfix>, readable_value,
          apply_state<&TokenPacker::closeSwapped>, statement_end> {};
template <typename Mode>
struct incomplete_delayed_call
    : seq<look<expression_lookahead, skip_packed_name, keyword_in>, must<incomplete_delayed_call_body<Mode>>> {};

struct trailing_delay : seq<readable_value, apply_state<&TokenPacker::closeSwapped>> {};
struct call_statement_end : statement_end {};
struct call_statement
    : seq<look<expression_lookahead, sor<skip_packed_call, skip_packed_name>>, call_value,
          opt<apply_token<keyword_in, &TokenPacker::openInfix>, must<trailing_delay>>, must<call_statement_end>> {};

// Between the delay and the call of `in delay call`: an optional comma; a line break there leaves
// the call to be presumed.
template <typename Mode>
struct front_in_ambiguous : success {};
struct delayed_call_separator
    : if_then_else<at<operator_comma>, role_comma<operator_comma>,
                   if_then_else<at<token_nl>, front_in_ambiguous<Permissive>, success>> {};
struct delayed_call_tail
    : seq<must<readable_value>, delayed_call_separator, call_value, required_new_line, close_parent> {};
struct delayed_call_statement : seq<apply_token<keyword_in, &TokenPacker::openParent>, delayed_call_tail> {};

struct raise_tail : seq<call_value, required_new_line, close_parent> {};
struct raise_statement : seq<keyword_raise, must<raise_tail>> {};

// --- jumps ---

struct return_value : readable_value {};
struct return_statement
    : seq<apply_token<token_keyword<KeywordId::Return>, &TokenPacker::methodBreak>,
          opt<not_at<token_nl>, must<return_value>, opt<more_values>>, statement_end, close_parent> {};
struct exitloop_statement
    : seq<apply_token<token_keyword<KeywordId::Exitloop>, &TokenPacker::loopBreak>, required_new_line> {};
struct nextloop_statement
    : seq<apply_token<token_keyword<KeywordId::Nextloop>, &TokenPacker::loopBreak>, required_new_line> {};

// --- conditionals, switch and scope ---

struct keywords_else_if
    : seq<apply_token<keyword_else, &TokenPacker::keywordsElseIf>,
          apply_token<keyword_if, &TokenPacker::appendNoise>> {};
// The condition and its line; while recovering, a condition that does not pack gives way to one
// that always holds, so that the branch's body stays as written.
struct condition_line : seq<must<readable_value>, must<new_line>> {};
struct presumed_condition : seq<apply_here<&TokenPacker::presumedCondition>, new_line> {};
struct condition_head : recovery::recovering_head<condition_line, presumed_condition> {};
struct elseif_tail : seq<condition_head, body<>, close_parent> {};
struct elseif_clause
    : seq<sor<keyword_elseif, seq<at<keyword_else, keyword_if>, must<keywords_else_if>>>, must<elseif_tail>> {};
struct else_tail : seq<statement_end, body<>, close_parent> {};
struct else_clause : seq<apply_token<keyword_else, &TokenPacker::openParent>, must<else_tail>> {};

struct if_tail
    : seq<condition_head, push_context<&TokenPacker::pushTransparentContext, 0>, body<>, star<elseif_clause>,
          opt<else_clause>, block_close, close_parent> {};
struct if_statement : seq<apply_token<keyword_if, &TokenPacker::openParent>, must<if_tail>> {};

struct range_end : readable_value {};
struct case_range
    : seq<readable_value,
          opt<apply_token<operator_range_token, &TokenPacker::openInfix>, must<range_end>, close_parent>> {};
struct case_range_first : case_range {};
struct case_range_second : case_range {};
struct case_range_more : case_range {};
struct case_values
    : seq<must<case_range_first>,
          opt<apply_token<operator_comma, &TokenPacker::openInfix>, must<case_range_second>,
              star<separator_comma, must<case_range_more>>, close_parent>,
          must<new_line>> {};
// While recovering, values that do not pack give way to none, so that the case's body stays.
struct presumed_case_values : seq<apply_here<&TokenPacker::presumedCaseValues>, new_line> {};
struct case_tail : seq<recovery::recovering_head<case_values, presumed_case_values>, body<>, close_parent> {};
struct case_clause : seq<apply_token<keyword_case, &TokenPacker::openParent>, must<case_tail>> {};
struct more_case_clauses : star<case_clause> {};
struct case_clauses : seq<case_clause, more_case_clauses> {};
struct switch_else : apply_token<keyword_else, &TokenPacker::openParent> {};
// While recovering, a switch whose `else` no case follows keeps what it has; the error stands
// where the switch's value begins, as without recovery.
struct switch_without_case {
    using rule_t = switch_without_case;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& /*in*/, TokenPacker& packer, States&&... /*states*/) {
        if (A != pegtl::apply_mode::action || !packer.recovering) return false;
        const TokenPtr value = packer.current->children.empty() ? TokenPtr() : packer.current->children.front();
        const TokenPtr first = value ? value->firstToken() : TokenPtr();
        recovery::report(packer, TokenPacker::positionOf(first ? first : value), GrammarText::InvalidSwitch);
        return true;
    }
};
struct switch_body
    : sor<at<keyword_end>,
          seq<case_clauses, opt<switch_else, must<else_tail>, more_case_clauses>>,
          seq<must<switch_else>, must<else_tail>, sor<case_clauses, switch_without_case>>> {};
// While recovering, lines between a switch's head and its first clause are reported with the
// error that the switch's body raises at the first of them. When clauses follow them, or no
// clause does but the switch has an `end` of its own before those of the blocks around it (the
// cases are typed last), the lines are the body of a case whose `case` line is missing: they are
// checked as written, and the clauses follow as after any case. Otherwise (the clauses and the
// `end` are not typed yet), the switch ends at its head, with its `end` presumed there: the lines
// stay those of the block around it, checked as written as the lines after an `if` being typed
// are, and the `end` after them stays that block's.
template <bool InPresumedCase>
struct lines_before_first_clause {
    using rule_t = lines_before_first_clause;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... /*states*/) {
        if (A != pegtl::apply_mode::action || !packer.recovering || in.empty()) return false;
        const Token& first = *in.current();
        if (first.isKeyword(KeywordId::Case) || first.isKeyword(KeywordId::Else) || packer.endsOpenBlock(first)) {
            return false;
        }
        const bool ownLines = packer.blockHasClause(*packer.current, in) ||
                              packer.blockAndOuterBlocksHaveEnds(*packer.current, in);
        if (ownLines != InPresumedCase) return false;
        recovery::report(packer, TokenPacker::currentPosition(in), GrammarText::InvalidElse);
        return true;
    }
};
struct presumed_first_case
    : seq<lines_before_first_clause<true>, apply_here<&TokenPacker::presumedCase>, body<>, close_parent> {};
struct clauses_after_presumed_case : seq<more_case_clauses, opt<switch_else, must<else_tail>, more_case_clauses>> {};
struct switch_without_clauses : seq<lines_before_first_clause<false>, presumed_end, close_parent> {};
struct presumed_switch_value : seq<apply_here<&TokenPacker::presumedIdentifier, false>, new_line> {};
struct switch_head : recovery::recovering_head<condition_line, presumed_switch_value> {};
struct switch_tail
    : seq<switch_head, push_context<&TokenPacker::pushTransparentContext, 0>,
          sor<switch_without_clauses, seq<sor<seq<presumed_first_case, clauses_after_presumed_case>, switch_body>,
                                          block_close, close_parent>>> {};
struct switch_statement : seq<keyword_switch, must<switch_tail>> {};

struct scope_tail
    : seq<required_line_end, push_context<&TokenPacker::pushTransparentContext, 0>, body<>, block_close, close_parent> {};
struct scope_statement : seq<keyword_scope, must<scope_tail>> {};

// --- loops ---

// True when, before the line ends, the line holds Separator. The scan reads the tokens as pass 1
// left them, brackets and all, as the language's compiler does: the comma of `loop f(a, b)` makes
// a comma-separated header, whose first part the call then is, and the missing comma after it an
// error. Once the form is chosen, each part is parsed whole, so commas inside a part's brackets
// separate nothing.
template <uint32_t Separator>
struct header_separator_ahead {
    using rule_t = header_separator_ahead;
    using subs_t = pegtl::empty_list;

    [[nodiscard]] static bool match(TokenListInput& in) {
        for (auto position = in.iterator(); position != in.end(); ++position) {
            const Token& token = **position;
            if (token.kind == TokenKind::NewLine) return false;
            if (token.isOperator(Separator)) return true;
        }
        return false;
    }
};

struct empty_part : apply_state<&TokenPacker::addEmptyBody> {};

struct loop_variable : seq<declared_type, name_or_presumed, highlight_last<HighlightKind::Variable>, close_parent> {};
struct comma_or_presumed
    : sor<apply_token<operator_comma, &TokenPacker::setRole, role_names::comma>,
          apply_here<&TokenPacker::presumedOperatorComma>> {};
template <typename Mode>
struct loop_container
    : seq<apply_token<keyword_in, &TokenPacker::openParent>, must<readable_value>,
          sor<role_colon<operator_colon>, apply_here<&TokenPacker::presumedOperatorColon>>, must<loop_variable>,
          comma_or_presumed, must<loop_variable>> {};

template <typename Mode>
struct loop_initialisation_statement
    : sor<seq<at<type_shape, sor<token_identifier, token_nl, operator_semicolon>>, must<local<Mode>>>,
          assignment_statement, pre_increment_step, pre_decrement_step,
          seq<expression_lookahead, skip_packed_call>> {};
template <typename Mode>
struct loop_initialisation : seq<open_body, loop_initialisation_statement<Mode>, close_parent> {};

struct loop_iterator_statement
    : sor<assignment_statement, pre_increment_step, pre_decrement_step, seq<expression_lookahead, skip_packed_call>> {};
struct loop_iterator
    : if_then_else<at<token_nl>, empty_part, seq<open_body, must<loop_iterator_statement>, close_parent>> {};

struct loop_condition : readable_value {};
struct loop_c_style_separator : operator_semicolon {};
struct loop_c_style_old_separator : operator_comma {};

template <typename Separator>
struct first_separator : role_first_separator<Separator> {};
template <typename Separator>
struct second_separator : role_second_separator<Separator> {};

template <typename Mode, typename Separator, typename Required>
struct loop_three_parts
    : seq<if_then_else<at<Separator>, empty_part, must<loop_initialisation<Mode>>>, must<first_separator<Required>>,
          if_then_else<at<Separator>, empty_part, must<loop_condition>>, must<second_separator<Required>>,
          loop_iterator> {};
template <typename Mode, typename Separator>
struct loop_c_style : loop_three_parts<Mode, Separator, loop_c_style_separator> {};
template <typename Mode>
struct loop_c_style_old : loop_three_parts<Mode, operator_comma, loop_c_style_old_separator> {};

struct loop_header
    : sor<seq<at<keyword_in>, must<loop_container<Permissive>>, close_parent>,
          seq<header_separator_ahead<OperatorId::Semicolon>, must<loop_c_style<Permissive, operator_semicolon>>>,
          seq<at<token_nl>, apply_state<&TokenPacker::addEmptyBodies>>,
          seq<not_at<header_separator_ahead<OperatorId::Comma>>,
              apply_token<must<loop_condition>, &TokenPacker::wrapLastInBodies>>,
          seq<apply_here<&TokenPacker::commaSeparatedLoopHeadersAreDeprecated>, must<loop_c_style_old<Permissive>>>> {};

// `end`, optionally with the loop's end condition, as a node of its own. The loop's context ends
// once the condition is packed (no break keyword stands in it), so that a condition that does not
// pack leaves the context for the `end` that a recovery presumes in its place.
struct loop_end
    : seq<at<keyword_end>, apply_token<keyword_end, &TokenPacker::openParent>,
          opt<not_at<token_nl>, expression_lookahead, skip_packed_expression>, pop_context, statement_end> {};
// While recovering, a header that does not pack gives way to a loop while true, and a missing
// `end` is presumed where the loop's `end` is required.
struct presumed_loop_header : apply_here<&TokenPacker::presumedLoopHeader> {};
struct presumed_loop_end : recovery::apply_before<&TokenPacker::presumedLoopEnd> {};
struct presumed_loop_end_line : seq<presumed_loop_end, new_line> {};
struct loop_close
    : sor<seq<at<keyword_end>, recovery::recovering_head<loop_end, presumed_loop_end_line>>,
          recovery::presuming<must<loop_end>, presumed_loop_end>> {};
struct loop_tail
    : seq<recovery::recovering_head<loop_header, presumed_loop_header>, push_context<&TokenPacker::pushLoopContext, 0>,
          statement_end, body<GrammarText::InvalidLoopEnd>, loop_close, close_parent> {};
struct loop_statement : seq<keyword_loop, must<loop_tail>, close_parent> {};

// --- statements ---

struct expression_statement
    : sor<standalone_local<Permissive>, incomplete_delayed_call<Permissive>, assignment_form, call_statement> {};
struct pre_increment_statement : seq<pre_increment_step, statement_end> {};
struct pre_decrement_statement : seq<pre_decrement_step, statement_end> {};

struct statement_forms
    : sor<if_statement, instance_statement, loop_statement, switch_statement, scope_statement, return_statement,
          exitloop_statement, nextloop_statement, delayed_call_statement, raise_statement, ct_info_statement,
          ct_warning_statement, ct_error_statement, expression_statement, pre_increment_statement,
          pre_decrement_statement> {};
// Statements nest through the bodies of their blocks; the guard bounds that recursion. At the end
// of the input no statement begins: a block still open there is reported as such by `block_end`
// (an expression looked for at the end would stop at its first action instead).
struct statement : seq<not_at<eof>, nesting_guard<statement_forms>> {};

// --- the two passes ---

struct file_statement
    : sor<include_statement, define_statement, method_statement, constant_statement, statement> {};
struct file_grammar : until<eof, recovery::item<file_statement, recovery::file_lines, true>> {};

// A line that no statement takes is set aside. A statement form that looked at it may have packed
// its first expression on the way, here or in the body of a block that the line then ended: that
// tree goes with the line, so that each of the line's lexemes ends up alone in the noise, held
// there and nowhere else.
struct stray_line {
    using rule_t = stray_line;
    using subs_t = pegtl::type_list<statement_end>;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... states) {
        // A line that the input ends before its line break is no line that could be set aside.
        bool ended = false;
        for (auto token = in.iterator(); token != in.end() && !ended; ++token) {
            ended = (*token)->kind == TokenKind::NewLine;
        }
        if (A != pegtl::apply_mode::action || !ended) {
            return Control<statement_end>::template match<A, M, Action, Control>(in, packer, states...);
        }
        TokenPacker::RecoveryPoint point = packer.recoveryPoint(in);
        const Token& first = *in.current();
        if (const TokenPtr packed = first.construct.node()) {
            const TokenPtr holder = packed->parent.lock();
            if (holder && !holder->children.empty() && holder->children.back() == packed) {
                if (holder == packer.current) {
                    --point.children;
                } else {
                    holder->popChild();
                }
            }
        }
        recovery::setAsideLine(packer, point, in, first.position.line());
        return true;
    }
};

// A lone `end` line of a loop whose head lies outside the branch: its node closes at once.
struct loop_end_fragment : seq<loop_end, close_parent> {};
struct any_statement
    : sor<include_statement, define_statement, method_statement, constant_statement, statement, property_statement,
          elseif_clause, else_clause, case_clause, loop_end_fragment, stray_line> {};
struct fragment_grammar : until<eof, must<any_statement>> {};

}  // namespace rt_statements

// --- the text each required rule raises ---
namespace rs = rt_statements;
KESTRO_RULE_TEXT(rs::new_line, NewLineExpected);
KESTRO_RULE_TEXT(rs::block_open_at_end, EndExpectedAtEndOfFile);
KESTRO_RULE_TEXT(rs::end_role, EndExpected);
KESTRO_RULE_TEXT(rs::property_end_role, EndExpected);
KESTRO_RULE_TEXT(rs::include_path, LiteralStringExpected);
KESTRO_RULE_TEXT(rs::define_body, InvalidDefine);
KESTRO_RULE_TEXT(rs::instance_tail, InvalidInstance);
KESTRO_RULE_TEXT(rs::method_name, MethodNameExpected);
KESTRO_RULE_TEXT(rs::method_tail, InvalidMethod);
KESTRO_RULE_TEXT(rs::method_signature, InvalidMethod);
KESTRO_RULE_TEXT(rs::method_signature_at_name, InvalidMethod);
KESTRO_RULE_TEXT(rs::constant_type, TypeExpected);
KESTRO_RULE_TEXT(rs::constant_name, ConstantNameExpected);
KESTRO_RULE_TEXT(rs::constant_tail, InvalidConstant);
KESTRO_RULE_TEXT(rs::accessor_colon, ColonExpected);
KESTRO_RULE_TEXT(rs::accessor_method_name, MethodNameExpected);
KESTRO_RULE_TEXT(rs::no_setter_word, InvalidNo);
KESTRO_RULE_TEXT(rs::property_accessors, InvalidPropertyWithoutValue);
KESTRO_RULE_TEXT(rs::accessors_end, EndExpected);
KESTRO_RULE_TEXT(rs::property_name, PropertyNameExpected);
KESTRO_RULE_TEXT(rs::property_tail, InvalidProperty);
KESTRO_RULE_TEXT(rs::ct_value, ReadableValueExpected);
KESTRO_RULE_TEXT(rs::more_values_first, ReadableValueExpectedAfterComma);
KESTRO_RULE_TEXT(rs::pre_writable, WritableValueExpected);
KESTRO_RULE_TEXT(rs::variable_name, CannotMatchVariableName);
KESTRO_RULE_TEXT(rs::variable_name_after_comma, VariableNameExpectedAfterComma);
KESTRO_RULE_TEXT(rs::multi_declaration_values, ReadableValuesExpected);
template <template <typename> class Values>
struct RuleText<rs::multi_declaration_tail<Values>> {
    static constexpr GrammarText value = GrammarText::InvalidMultiDeclaration;
};
KESTRO_RULE_TEXT(rs::declared_value, ReadableValueExpected);
KESTRO_RULE_TEXT(rs::declared_values, ReadableValuesExpected);
KESTRO_RULE_TEXT(rs::local<Permissive>, CannotMatchLocal);
KESTRO_RULE_TEXT(rs::standalone_local_body<Permissive>, CannotMatchStandaloneLocal);
KESTRO_RULE_TEXT(rs::writable_after_comma, WritableValueExpectedAfterComma);
KESTRO_RULE_TEXT(rs::writable_more, WritableValueExpected);
KESTRO_RULE_TEXT(rs::multi_assignment_tail, InvalidMultiAssignment);
KESTRO_RULE_TEXT(rs::end_tween_word, TweenExpected);
KESTRO_RULE_TEXT(rs::assigned_value, ReadableValueOrTweenExpected);
KESTRO_RULE_TEXT(rs::statement_tail, InvalidStatement);
KESTRO_RULE_TEXT(rs::assignment_rest, InvalidStatement);
KESTRO_RULE_TEXT(rs::incomplete_delayed_call_body<Permissive>, CannotMatchIncompleteDelayedCall);
KESTRO_RULE_TEXT(rs::trailing_delay, InvalidDelayedCall);
KESTRO_RULE_TEXT(rs::call_statement_end, InvalidSyntax);
KESTRO_RULE_TEXT(rs::raise_tail, InvalidRaise);
KESTRO_RULE_TEXT(rs::return_value, InvalidReturn);
KESTRO_RULE_TEXT(rs::keywords_else_if, CannotMatchKeywordsElseIf);
KESTRO_RULE_TEXT(rs::elseif_tail, InvalidElseif);
KESTRO_RULE_TEXT(rs::else_tail, InvalidElse);
KESTRO_RULE_TEXT(rs::switch_else, InvalidElse);
KESTRO_RULE_TEXT(rs::if_tail, InvalidIf);
KESTRO_RULE_TEXT(rs::condition_line, InvalidIf);
KESTRO_RULE_TEXT(rs::range_end, ReadableValueExpected);
KESTRO_RULE_TEXT(rs::case_range_first, InvalidCaseValues);
KESTRO_RULE_TEXT(rs::case_range_second, RangeExpectedAfterComma);
KESTRO_RULE_TEXT(rs::case_range_more, InvalidCaseValue);
KESTRO_RULE_TEXT(rs::case_tail, InvalidCase);
KESTRO_RULE_TEXT(rs::case_values, InvalidCaseValues);
KESTRO_RULE_TEXT(rs::switch_tail, InvalidSwitch);
KESTRO_RULE_TEXT(rs::scope_tail, InvalidScope);
KESTRO_RULE_TEXT(rs::loop_variable, LoopIteratorExpected);
KESTRO_RULE_TEXT(rs::loop_container<Permissive>, CannotMatchLoopContainer);
KESTRO_RULE_TEXT(rs::loop_initialisation<Permissive>, InvalidLoopInitialisation);
KESTRO_RULE_TEXT(rs::loop_iterator_statement, InvalidLoopIterator);
KESTRO_RULE_TEXT(rs::loop_condition, ReadableValueExpected);
KESTRO_RULE_TEXT(rs::first_separator<rs::loop_c_style_separator>, SemicolonExpected);
KESTRO_RULE_TEXT(rs::second_separator<rs::loop_c_style_separator>, SemicolonExpected);
KESTRO_RULE_TEXT(rs::first_separator<rs::loop_c_style_old_separator>, CannotMatchLoopCStyleOldSeparator);
KESTRO_RULE_TEXT(rs::second_separator<rs::loop_c_style_old_separator>, CannotMatchLoopCStyleOldSeparator);
KESTRO_RULE_TEXT(rs::loop_c_style_old<Permissive>, CannotMatchLoopCStyleOld);
KESTRO_RULE_TEXT(rs::loop_end, InvalidLoopEnd);
KESTRO_RULE_TEXT(rs::loop_header, InvalidLoop);
KESTRO_RULE_TEXT(rs::loop_tail, InvalidLoop);
KESTRO_RULE_TEXT(rs::file_statement, UnexpectedStatement);
KESTRO_RULE_TEXT(rs::any_statement, CannotMatchAnyStatement);
template <>
struct RuleText<rs::loop_c_style<Permissive, rs::operator_semicolon>> {
    static constexpr GrammarText value = GrammarText::CannotMatchLoopCStyle;
};

// --- entry points ---

bool runPass2(TokenPacker& packer, const TokenList& tokens) {
    TokenListInput in(tokens);
    return tao::pegtl::parse<rt_statements::file_grammar, tao::pegtl::nothing, ErrorControl>(in, packer);
}

bool runPass3(TokenPacker& packer, const TokenList& tokens) {
    TokenListInput in(tokens);
    return tao::pegtl::parse<rt_statements::fragment_grammar, tao::pegtl::nothing, ErrorControl>(in, packer);
}

}  // namespace compiler
