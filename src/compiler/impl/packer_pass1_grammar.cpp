// Packer pass 1: the compile-time conditional blocks. Conditions of `#if` and `#elseif` are
// packed with the strict expression rules and evaluated; the directive lines leave the token
// sequence (keywords into the file token's noise, conditions into their role "condition", line
// ends into the directive's noise); the lines of active branches stay flat children of the new
// file token, and the lines of inactive branches are parked, marked as disabled code, under the
// directive token of their branch. Every other line passes through unchanged. While the packer
// recovers from grammar errors, a directive line that does not pack keeps what it can (the rest
// of its line set aside, a condition that does not pack held true, a stray directive set aside)
// and a missing `#end` is presumed at the end of the file.
#include <tao/pegtl.hpp>

#include "compiler/impl/error_control.h"
#include "compiler/impl/packer_expressions.h"
#include "compiler/impl/packer_recovery.h"
#include "compiler/packer_input.h"
#include "compiler/impl/packer_rules.h"
#include "compiler/packer_passes.h"
#include "compiler/token_packer.h"

namespace compiler {
namespace directives {

namespace pegtl = tao::pegtl;

struct any_token_test {
    static bool test(const Token& /*token*/) { return true; }
};
struct any_token : token_if<any_token_test> {};

struct keyword_ct_if : token_keyword<KeywordId::HashIf> {};
struct keyword_ct_elseif : token_keyword<KeywordId::HashElseif> {};
struct keyword_ct_else : token_keyword<KeywordId::HashElse> {};
struct keyword_ct_end : token_keyword<KeywordId::HashEnd> {};

// A directive that continues or closes a block, looked at without consuming it.
struct ct_directive_ahead : pegtl::at<pegtl::sor<keyword_ct_end, keyword_ct_else, keyword_ct_elseif>> {};
struct stray_directive : pegtl::success {};

// The new line that ends a directive line belongs to the directive.
struct line_end : apply_token<token_nl, &TokenPacker::addDirectiveNoise> {};
// While recovering, what stands before the line's end is the directive's too.
struct directive_line_end : recovery::recovering_head<line_end, line_end, recovery::into_directive> {};

// Every token of a line, its new line included, stays in the file or is parked as disabled code.
struct pass_through_line : pegtl::seq<pegtl::star<pegtl::not_at<token_nl>, apply_token<any_token, &TokenPacker::appendConditional>>,
                                      apply_token<token_nl, &TokenPacker::appendConditional>> {};

// While recovering, a directive where its block takes none is reported with Text and its line
// joins the noise of the innermost branch's directive (of the file outside every block).
template <GrammarText Text>
struct set_aside_directive_line {
    using rule_t = set_aside_directive_line;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... /*states*/) {
        if (A != pegtl::apply_mode::action || !packer.recovering || in.empty()) return false;
        recovery::report(packer, TokenPacker::currentPosition(in), Text);
        while (!in.empty()) {
            const TokenPtr token = in.current();
            in.bump();
            const bool lineEnd = token->kind == TokenKind::NewLine;
            token->skipped = !lineEnd;
            packer.addDirectiveNoise(token);
            if (lineEnd) break;
        }
        return true;
    }
};

// While recovering, the end of the input ends a block's lines; its `#end` is then presumed.
struct end_while_recovering {
    using rule_t = end_while_recovering;
    using subs_t = pegtl::empty_list;

    template <pegtl::apply_mode A, pegtl::rewind_mode M, template <typename...> class Action,
              template <typename...> class Control, typename... States>
    [[nodiscard]] static bool match(TokenListInput& in, TokenPacker& packer, States&&... /*states*/) {
        return A == pegtl::apply_mode::action && packer.recovering && in.empty();
    }
};

// The condition is packed once, then passed over by position, and evaluated. While recovering,
// one that does not pack holds (one that does not evaluate holds as well, see ctValue).
struct condition_expression : expressions_subpass::packed_expression<Meticulous> {};
struct condition_skip : skip_packed_expression {};
struct ct_condition : pegtl::seq<pegtl::sor<packed_expression_ahead, pegtl::must<condition_expression>>,
                                 pegtl::must<condition_skip>> {};
struct ct_value : apply_state<&TokenPacker::ctValue> {};
struct ct_evaluated_condition : pegtl::seq<ct_condition, ct_value> {};
struct ct_presumed_condition : apply_here<&TokenPacker::ctPresumedCondition> {};
struct ct_condition_line
    : pegtl::seq<recovery::recovering_head<ct_evaluated_condition, ct_presumed_condition, recovery::into_directive>,
                 directive_line_end> {};

struct ct_if_block;
struct ct_branch_lines : pegtl::until<pegtl::sor<ct_directive_ahead, end_while_recovering>,
                                      pegtl::sor<ct_if_block, pegtl::must<pass_through_line>>> {};
struct ct_else_lines : ct_branch_lines {};

struct ct_first_branch : pegtl::seq<ct_condition_line, ct_branch_lines> {};
struct ct_elseif_rest : pegtl::seq<ct_condition_line, ct_branch_lines> {};
struct ct_elseif_branch : pegtl::seq<apply_token<keyword_ct_elseif, &TokenPacker::ctElseIf>, pegtl::must<ct_elseif_rest>> {};
struct ct_else_branch : pegtl::seq<apply_token<keyword_ct_else, &TokenPacker::ctElse>, directive_line_end,
                                   pegtl::must<ct_else_lines>> {};
// While recovering, a branch directive after the `#else` is set aside and its lines go on in
// the `#else` branch.
struct ct_extra_branch
    : pegtl::seq<pegtl::at<pegtl::sor<keyword_ct_else, keyword_ct_elseif>>,
                 set_aside_directive_line<GrammarText::HashEndExpected>, ct_branch_lines> {};
struct ct_end : apply_token<keyword_ct_end, &TokenPacker::ctElseIf> {};
struct ct_close : pegtl::sor<pegtl::seq<pegtl::at<keyword_ct_end>, ct_end, directive_line_end>,
                             recovery::presuming<pegtl::must<ct_end>, pegtl::success>> {};
struct ct_if_body : pegtl::seq<ct_first_branch, pegtl::star<ct_elseif_branch>, pegtl::opt<ct_else_branch>,
                               pegtl::star<ct_extra_branch>, ct_close> {};
// Nested blocks recurse, so they count against the nesting limit.
struct ct_if_block : nesting_guard<pegtl::seq<apply_token<keyword_ct_if, &TokenPacker::ctIf>, pegtl::must<ct_if_body>,
                                              apply_state<&TokenPacker::ctEnd>>> {};

struct end_of_file : pegtl::eof {};

}  // namespace directives

struct directives_grammar
    : tao::pegtl::seq<tao::pegtl::until<tao::pegtl::eof,
                                        tao::pegtl::sor<directives::ct_if_block,
                                                        tao::pegtl::seq<directives::ct_directive_ahead,
                                                                        tao::pegtl::sor<directives::set_aside_directive_line<GrammarText::InvalidSyntax>,
                                                                                        tao::pegtl::raise<directives::stray_directive>>>,
                                                        tao::pegtl::must<directives::pass_through_line>>>,
                      tao::pegtl::must<directives::end_of_file>> {};

KESTRO_RULE_TEXT(directives::stray_directive, InvalidSyntax);
KESTRO_RULE_TEXT(directives::line_end, NewLineExpected);
KESTRO_RULE_TEXT(directives::pass_through_line, HashEndExpected);
KESTRO_RULE_TEXT(directives::condition_expression, ReadableValueExpected);
KESTRO_RULE_TEXT(directives::condition_skip, ReadableValueExpected);
KESTRO_RULE_TEXT(directives::ct_evaluated_condition, ReadableValueExpected);
KESTRO_RULE_TEXT(directives::ct_else_lines, InvalidHashElse);
KESTRO_RULE_TEXT(directives::ct_elseif_rest, InvalidHashElseif);
KESTRO_RULE_TEXT(directives::ct_end, HashEndExpected);
KESTRO_RULE_TEXT(directives::ct_if_body, InvalidHashIf);
KESTRO_RULE_TEXT(directives::end_of_file, EndOfFileExpected);

bool runPass1(TokenPacker& packer, const TokenList& tokens) {
    TokenListInput in(tokens);
    return tao::pegtl::parse<directives_grammar, tao::pegtl::nothing, ErrorControl>(in, packer);
}

}  // namespace compiler
