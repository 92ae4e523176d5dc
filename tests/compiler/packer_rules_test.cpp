// The shared rules of the packer grammars: single-token rules, the action wrappers, role and
// separator rules, the unary operator, the packed-expression skipping, the nesting guard, and the
// input's positions and "Unexpected end of file".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <tao/pegtl.hpp>

#include "common/param_name.h"
#include "compiler/impl/error_control.h"
#include "compiler/packer_input.h"
#include "compiler/impl/packer_rules.h"
#include "compiler/tokenizer.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/token_packer.h"

namespace compiler {
// Test-only grammar rules and their texts.
struct test_end : tao::pegtl::eof {};
template <>
struct RuleText<test_end> {
    static constexpr GrammarText value = GrammarText::EndOfFileExpected;
};
}  // namespace compiler

namespace {

namespace pegtl = tao::pegtl;
using namespace compiler;

struct RuleRun {
    explicit RuleRun(const std::string& text)
        : file(tokenizeFileOrThrow("r.k", text)), packer(TokenPacker::NextPass{}, file), input(file->children) {}
    template <typename Rule>
    bool parse() {
        return pegtl::parse<Rule, pegtl::nothing, ErrorControl>(input, packer);
    }
    // How many tokens the input has passed.
    size_t consumed() const { return size_t(std::distance(file->children.cbegin(), input.iterator())); }

    TokenPtr file;
    TokenPacker packer;
    TokenListInput input;
};

TokenDumpOptions treeOnly() {
    TokenDumpOptions options;
    options.noise = false;
    return options;
}

std::string children(const TokenPtr& token, const TokenDumpOptions& options = treeOnly()) {
    std::string out;
    for (const TokenPtr& child : token->children) {
        if (!out.empty()) out += ' ';
        out += dumpToken(*child, options);
    }
    return out;
}

// --- single-token rules ---

struct SingleCase {
    const char* source;  // the first token is tried
    bool (*match)(RuleRun&);
    bool matches;
};

template <typename Rule>
bool tryRule(RuleRun& run) {
    return run.parse<Rule>();
}

class SingleTokenRules : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleTokenRules, ConsumeExactlyOneMatchingToken) {
    RuleRun run(GetParam().source);
    EXPECT_EQ(GetParam().match(run), GetParam().matches) << GetParam().source;
    EXPECT_EQ(run.consumed(), GetParam().matches ? 1u : 0u);
    EXPECT_TRUE(run.packer.root->children.empty());  // no action
}

INSTANTIATE_TEST_SUITE_P(
    Table, SingleTokenRules,
    ::testing::Values(SingleCase{"\n\n x\n", tryRule<token_nl>, false},  // leading line ends are noise
                      SingleCase{"x\n", tryRule<token_identifier>, true},
                      SingleCase{"if\n", tryRule<token_identifier>, false},
                      SingleCase{"'s'\n", tryRule<token_string>, true},
                      SingleCase{"1\n", tryRule<token_literal>, true},
                      SingleCase{"1.5\n", tryRule<token_literal>, true},
                      SingleCase{"true\n", tryRule<token_literal>, true},
                      SingleCase{"null\n", tryRule<token_literal>, true},
                      SingleCase{"#line\n", tryRule<token_literal>, true},
                      SingleCase{"'s'\n", tryRule<token_literal>, false},
                      SingleCase{",\n", tryRule<operator_comma>, true},
                      SingleCase{"::\n", tryRule<operator_double_colon>, true},
                      SingleCase{"?\n", tryRule<operator_question>, true},
                      SingleCase{":\n", tryRule<operator_colon>, true},
                      SingleCase{".\n", tryRule<operator_dot>, true},
                      SingleCase{"+\n", tryRule<operator_plus>, true},
                      SingleCase{"-\n", tryRule<operator_minus>, true},
                      SingleCase{"(\n", tryRule<operator_left_paren>, true},
                      SingleCase{")\n", tryRule<operator_right_paren>, true},
                      SingleCase{"[\n", tryRule<operator_left_bracket>, true},
                      SingleCase{"]\n", tryRule<operator_right_bracket>, true},
                      SingleCase{"{\n", tryRule<operator_left_brace>, true},
                      SingleCase{"}\n", tryRule<operator_right_brace>, true},
                      SingleCase{"(\n", tryRule<operator_right_paren>, false},
                      SingleCase{"!\n", tryRule<operator_unary>, true},
                      SingleCase{"~\n", tryRule<operator_unary>, true},
                      SingleCase{"-\n", tryRule<operator_unary>, false},  // binary until re-typed
                      SingleCase{"||\n", tryRule<operator_binary>, true},
                      SingleCase{"?~=\n", tryRule<operator_binary>, true},
                      SingleCase{"-\n", tryRule<operator_binary>, true},
                      SingleCase{".\n", tryRule<operator_binary>, false},
                      SingleCase{"::\n", tryRule<operator_binary>, false},
                      SingleCase{"?\n", tryRule<operator_binary>, false},
                      SingleCase{"=\n", tryRule<operator_binary>, false},
                      SingleCase{"if\n", tryRule<token_keyword<KeywordId::If>>, true}),
    testing_support::RepeatsNumbered(
        // The rule is a function: rows that try one text with other rules alike are numbered.
        testing_support::NameBy(&SingleCase::source,
                                testing_support::Flag(&SingleCase::matches, "matches", "no match"))));

TEST(SingleTokenRules, FailAtTheEndOfTheInput) {
    RuleRun run("");
    EXPECT_TRUE(run.file->children.empty());
    EXPECT_FALSE(run.parse<token_identifier>());
    EXPECT_FALSE(run.parse<operator_binary>());
}

TEST(SingleTokenRules, TheNewLineRuleMatchesTheLineEnd) {
    RuleRun run("x\n");
    EXPECT_TRUE((run.parse<pegtl::seq<token_identifier, token_nl>>()));
    EXPECT_EQ(run.consumed(), 2u);
}

// --- small composite rules ---

TEST(CompositeRules, IdentifierAndLiteralAttachTheirTokens) {
    RuleRun run("x 5\n");
    EXPECT_TRUE((run.parse<pegtl::seq<identifier, literal>>()));
    TokenDumpOptions options = treeOnly();
    options.highlight = true;
    EXPECT_EQ(children(run.packer.root, options), "(identifier \"x\" @hl=25) (integral 5 @hl=8)");
}

TEST(CompositeRules, CommasOfOneParentCollectInOneRoleInSourceOrder) {
    RuleRun run("f , , ,\n");
    run.packer.openParent(run.file->children.front());
    run.input.bump();
    EXPECT_TRUE(run.parse<pegtl::plus<separator_comma>>());
    const TokenPtr holder = run.file->children.front()->findRole("comma");
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->noise.size(), 3u);
    auto it = run.file->children.begin();
    for (const TokenPtr& comma : holder->noise) EXPECT_EQ(comma, *++it);
}

TEST(CompositeRules, RoleRulesStoreTheirTokenOnTheCurrentParent) {
    RuleRun run("p : ) ] }\n");
    run.packer.openParent(run.file->children.front());
    run.input.bump();
    EXPECT_TRUE((run.parse<pegtl::seq<role_colon<>, role_right_paren<>, role_right_bracket<>, role_right_brace<>>>()));
    const TokenPtr p = run.file->children.front();
    EXPECT_EQ(p->roles.size(), 4u);
    EXPECT_EQ(p->findRole("colon")->text(), ":");
    EXPECT_EQ(p->findRole("right-paren")->text(), ")");
    EXPECT_EQ(p->findRole("right-bracket")->text(), "]");
    EXPECT_EQ(p->findRole("right-brace")->text(), "}");
}

TEST(CompositeRules, ScopeOperatorAdoptsTheLeftOperand) {
    RuleRun run("A::b\n");
    EXPECT_TRUE((run.parse<pegtl::seq<identifier, scope_operator, identifier, apply_state<&TokenPacker::closeParent>>>()));
    EXPECT_EQ(children(run.packer.root), "(operator \"::\" (identifier \"A\") (identifier \"b\"))");
}

// --- the unary operator ---

TEST(UnaryOperator, RetypesPlusAndMinusAndKeepsTheOthers) {
    RuleRun run("- + ! ~ *\n");
    EXPECT_TRUE(run.parse<pegtl::plus<unary_operator>>());
    EXPECT_EQ(run.consumed(), 4u);
    std::vector<uint32_t> ids;
    for (const TokenPtr& token : run.file->children) ids.push_back(token->id);
    EXPECT_EQ(ids, (std::vector<uint32_t>{OperatorId::UnaryMinus, OperatorId::UnaryPlus, OperatorId::Not,
                                          OperatorId::BitNot, OperatorId::Multiply, 0}));
    EXPECT_EQ(dumpToken(*run.file->children.front()), "(operator \"-\" unary)");
}

TEST(UnaryOperator, ALookAheadChangesNothing) {
    RuleRun run("-\n");
    EXPECT_TRUE(run.parse<pegtl::at<unary_operator>>());
    EXPECT_EQ(run.file->children.front()->id, OperatorId::Minus);
}

// --- packed expressions ---

TEST(PackedExpressions, WithoutLiveLinksNothingIsSkipped) {
    RuleRun run("a + b\n");
    EXPECT_FALSE(run.parse<packed_expression_ahead>());
    EXPECT_FALSE(run.parse<skip_packed_expression>());
    EXPECT_EQ(run.consumed(), 0u);
}

TEST(PackedExpressions, AnIdentifierRootIsSkippedUpToItsEnd) {
    RuleRun run("a + b c\n");
    std::vector<TokenPtr> tokens(run.file->children.begin(), run.file->children.end());
    run.packer.setConstructStart(tokens[0]);
    run.packer.appendVariable(tokens[0]);
    run.packer.linkConstructEnd(tokens[3]);  // the construct is "a + b", ending before c
    EXPECT_TRUE(run.parse<pegtl::at<packed_expression_ahead>>());
    EXPECT_EQ(run.consumed(), 0u);
    EXPECT_TRUE(run.parse<skip_packed_expression>());
    EXPECT_EQ(run.consumed(), 3u);
    EXPECT_EQ(run.input.current(), tokens[3]);
}

TEST(PackedExpressions, ARootThatIsNoReadableValueIsNotSkipped) {
    RuleRun run("x = 1\n");
    std::vector<TokenPtr> tokens(run.file->children.begin(), run.file->children.end());
    run.packer.setConstructStart(tokens[0]);
    run.packer.appendChild(tokens[1]);  // "=" as the root: arity 0
    run.packer.linkConstructEnd(tokens[3]);
    EXPECT_TRUE(run.parse<packed_expression_ahead>());
    EXPECT_FALSE(run.parse<skip_packed_expression>());
    EXPECT_EQ(run.consumed(), 0u);
}

TEST(PackedExpressions, ADeadTreeIsNotAhead) {
    RuleRun run("a\n");
    const TokenPtr first = run.file->children.front();
    {
        auto root = std::make_shared<Token>(Token::IdentifierTag{}, "gone", first);
        first->construct.set(root, nullptr);
    }
    EXPECT_FALSE(run.parse<packed_expression_ahead>());
}

// --- action wrappers and the end of the input ---

TEST(ActionWrappers, AnActionAtTheEndOfTheInputRaisesUnexpectedEndOfFile) {
    RuleRun run("a b\n");
    run.input.bump(3);
    ASSERT_TRUE(run.input.empty());
    try {
        (void)run.parse<apply_here<&TokenPacker::appendChild>>();
        FAIL() << "no error";
    } catch (const pegtl::parse_error& error) {
        EXPECT_EQ(std::string(error.message()), "Unexpected end of file");
        ASSERT_EQ(error.positions().size(), 1u);
        // The last token: the line end after b.
        EXPECT_EQ(error.positions().front().line, 1u);
        EXPECT_EQ(error.positions().front().column, 4u);
        EXPECT_EQ(error.positions().front().source, "r.k");
        EXPECT_EQ(error.positions().front().byte, 0u);
    }
}

TEST(ActionWrappers, ApplyStateNeedsNoTokenAndApplyHereConsumesNothing) {
    RuleRun run("a\n");
    run.packer.openParent(run.file->children.front());
    EXPECT_TRUE((run.parse<apply_state<&TokenPacker::closeParent>>()));
    EXPECT_EQ(run.packer.current, run.packer.root);
    EXPECT_TRUE((run.parse<apply_here<&TokenPacker::presumedIdentifier, false>>()));
    EXPECT_EQ(run.consumed(), 0u);
    EXPECT_EQ(run.packer.root->children.back()->text(), "");
    run.input.bump(2);
    EXPECT_TRUE((run.parse<apply_state<&TokenPacker::closeParent>>()));  // also at the end
}

TEST(ActionWrappers, AFailedRuleRewindsAndAppliesNothing) {
    RuleRun run("a b\n");
    EXPECT_FALSE((run.parse<apply_token<pegtl::seq<token_identifier, token_nl>, &TokenPacker::appendChild>>()));
    EXPECT_EQ(run.consumed(), 0u);
    EXPECT_TRUE(run.packer.root->children.empty());
}

TEST(ActionWrappers, TheWholeRunReportsTheCurrentTokensPlace) {
    RuleRun run("a\n  b\n");
    try {
        (void)run.parse<pegtl::seq<token_identifier, token_nl, pegtl::must<test_end>>>();
        FAIL() << "no error";
    } catch (const pegtl::parse_error& error) {
        EXPECT_EQ(std::string(error.message()), "End of file expected");
        EXPECT_EQ(error.positions().front().line, 2u);
        EXPECT_EQ(error.positions().front().column, 3u);
    }
}

TEST(TokenListInput, AnEmptyListHasTheNullPosition) {
    const TokenList empty;
    TokenListInput input(empty);
    EXPECT_TRUE(input.empty());
    const pegtl::position position = TokenPacker::currentPosition(input);
    EXPECT_EQ(position.byte, 0u);
    EXPECT_EQ(position.line, 1u);
    EXPECT_EQ(position.column, 0u);
    EXPECT_EQ(position.source, "");
}

// --- the nesting guard ---

struct nested_parens;
struct nested_parens
    : pegtl::sor<identifier, pegtl::seq<operator_left_paren, nesting_guard<nested_parens>, operator_right_paren>> {};

TEST(NestingGuard, RaisesPastTheLimitInsteadOfDescending) {
    for (const auto& [depth, passes] : {std::pair{256, true}, std::pair{257, false}, std::pair{100000, false}}) {
        const std::string text = std::string(size_t(depth), '(') + "x" + std::string(size_t(depth), ')') + "\n";
        RuleRun run(text);
        if (passes) {
            EXPECT_TRUE(run.parse<nested_parens>()) << depth;
            EXPECT_EQ(run.packer.nestingDepth, 0u);
            continue;
        }
        try {
            (void)run.parse<nested_parens>();
            ADD_FAILURE() << "no error at depth " << depth;
        } catch (const pegtl::parse_error& error) {
            EXPECT_EQ(std::string(error.message()), "Expression contains too many nested expressions");
            // At the first "(" that goes past the limit.
            EXPECT_EQ(error.positions().front().column, 258u);
        }
    }
}

}  // namespace

namespace {

// Every text of the table exists once: two rules that share a text share its entry.
TEST(GrammarTexts, EveryEntryHasItsOwnNonEmptyText) {
    std::set<std::string_view> seen;
    for (uint32_t i = 0; i < uint32_t(compiler::GrammarText::Count); ++i) {
        const std::string_view text = compiler::grammarText(compiler::GrammarText(i));
        EXPECT_FALSE(text.empty()) << i;
        EXPECT_TRUE(seen.insert(text).second) << text;
        // Texts of rules without their own text carry the full type name.
        if (text.substr(0, 13) == "Cannot match ") {
            EXPECT_EQ(text.substr(13, 7), "struct ") << text;
        }
    }
    EXPECT_TRUE(compiler::grammarText(compiler::GrammarText::Count).empty());
}

}  // namespace
