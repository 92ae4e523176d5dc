// Packer pass 1: the compile-time conditional blocks. Conditions of `#if` and `#elseif` are
// packed with the strict expression rules and evaluated; the directive lines leave the token
// sequence (keywords into the file token's noise, conditions into their role "condition", line
// ends into the directive's noise); the lines of active branches stay flat children of the new
// file token, and the lines of inactive branches are parked, marked as disabled code, under the
// directive token of their branch. Every other line passes through unchanged.
#include <tao/pegtl.hpp>

#include "compiler/impl/error_control.h"
#include "compiler/impl/packer_expressions.h"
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

// Every token of a line, its new line included, stays in the file or is parked as disabled code.
struct pass_through_line : pegtl::seq<pegtl::star<pegtl::not_at<token_nl>, apply_token<any_token, &TokenPacker::appendConditional>>,
                                      apply_token<token_nl, &TokenPacker::appendConditional>> {};

// The condition is packed once, then passed over by position.
struct condition_expression : expressions_subpass::packed_expression<Meticulous> {};
struct condition_skip : skip_packed_expression {};
struct ct_condition : pegtl::seq<pegtl::sor<packed_expression_ahead, pegtl::must<condition_expression>>,
                                 pegtl::must<condition_skip>> {};
struct ct_value : apply_state<&TokenPacker::ctValue> {};

struct ct_if_block;
struct ct_branch_lines : pegtl::until<ct_directive_ahead, pegtl::sor<ct_if_block, pegtl::must<pass_through_line>>> {};
struct ct_else_lines : ct_branch_lines {};

struct ct_first_branch : pegtl::seq<ct_condition, ct_value, pegtl::must<line_end>, ct_branch_lines> {};
struct ct_elseif_rest : pegtl::seq<ct_condition, ct_value, pegtl::must<line_end>, ct_branch_lines> {};
struct ct_elseif_branch : pegtl::seq<apply_token<keyword_ct_elseif, &TokenPacker::ctElseIf>, pegtl::must<ct_elseif_rest>> {};
struct ct_else_branch : pegtl::seq<apply_token<keyword_ct_else, &TokenPacker::ctElse>, pegtl::must<line_end>,
                                   pegtl::must<ct_else_lines>> {};
struct ct_end : apply_token<keyword_ct_end, &TokenPacker::ctElseIf> {};
struct ct_if_body : pegtl::seq<ct_first_branch, pegtl::star<ct_elseif_branch>, pegtl::opt<ct_else_branch>,
                               pegtl::must<ct_end>, pegtl::must<line_end>> {};
// Nested blocks recurse, so they count against the nesting limit.
struct ct_if_block : nesting_guard<pegtl::seq<apply_token<keyword_ct_if, &TokenPacker::ctIf>, pegtl::must<ct_if_body>,
                                              apply_state<&TokenPacker::ctEnd>>> {};

struct end_of_file : pegtl::eof {};

}  // namespace directives

struct directives_grammar
    : tao::pegtl::seq<tao::pegtl::until<tao::pegtl::eof,
                                        tao::pegtl::sor<directives::ct_if_block,
                                                        tao::pegtl::seq<directives::ct_directive_ahead,
                                                                        tao::pegtl::raise<directives::stray_directive>>,
                                                        tao::pegtl::must<directives::pass_through_line>>>,
                      tao::pegtl::must<directives::end_of_file>> {};

KESTRO_RULE_TEXT(directives::stray_directive, InvalidSyntax);
KESTRO_RULE_TEXT(directives::line_end, NewLineExpected);
KESTRO_RULE_TEXT(directives::pass_through_line, HashEndExpected);
KESTRO_RULE_TEXT(directives::condition_expression, ReadableValueExpected);
KESTRO_RULE_TEXT(directives::condition_skip, ReadableValueExpected);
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
